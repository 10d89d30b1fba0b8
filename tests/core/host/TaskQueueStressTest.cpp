// Many host threads queue tasks while the render thread steps frames: every command runs exactly
// once, every reload either runs or was replaced, nothing is lost. Run under ThreadSanitizer by
// the tsan preset.
#include "TaskQueueFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Producers add uniquely named commands and reloads to the shared queue while the test thread
// steps frames and collects the listener calls. After the queue is drained and the threads are
// joined, the recorded names are checked for loss and repetition, and the replacement count
// accounts for the reloads that never started.
class TaskQueueStressTest : public TaskQueueFixture {};

TEST_F(TaskQueueStressTest, ManyProducersLoseNothing) {
    constexpr int kThreads = 16;
    constexpr int kTasksPerThread = 1000;
    constexpr int kReloadEvery = 10;
    const std::size_t replacedBefore = manager()->replacedTaskCount();

    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([t, &producersDone] {
            for (int i = 0; i < kTasksPerThread; ++i) {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
                if (i % kReloadEvery == 0) {
                    task->setType(kTaskType_ReloadSence);
                    task->setString("path", "/reload/" + name);
                } else {
                    task->setType(kTaskType_Command);
                    task->setString("command", name);
                }
                // Moving the handle gives up the producer's reference, so it does not touch the
                // task again once the render thread can see it.
                CTaskManager::shareTaskManager()->addTask(std::move(task));
            }
            // Counted only after the last addTask. The loop below reads this counter before the
            // queue length, so once it sees all 16, an empty queue is final.
            producersDone.fetch_add(1);
        });
    }

    // The render thread: frames until every producer is done and the queue is empty.
    while (producersDone.load() < kThreads || manager()->pendingTaskCount() > 0) frame();
    for (std::thread& producer : producers) producer.join();

    // Multisets keep repeated names, so a task that ran twice makes the size differ from that of a
    // set.
    std::multiset<std::string> commandStarts, commandEnds, reloadStarts;
    for (const std::string& call : calls) {
        const auto dot = call.find('.');
        const std::string who = call.substr(0, dot), method = call.substr(dot + 1);
        if (method == "onCommandStart") commandStarts.insert(who);
        if (method == "onCommandEnd") commandEnds.insert(who);
        if (method == "onReplaceStart") reloadStarts.insert(who);
    }
    // 16 threads × (1000 / 10) gives 1600 reloads, which leaves 14400 commands.
    const std::size_t reloads = kThreads * (kTasksPerThread / kReloadEvery);
    const std::size_t commands = kThreads * kTasksPerThread - reloads;
    EXPECT_EQ(commandStarts.size(), commands);
    EXPECT_EQ(std::set<std::string>(commandStarts.begin(), commandStarts.end()).size(), commands);
    EXPECT_EQ(commandEnds, commandStarts);
    EXPECT_EQ(std::set<std::string>(reloadStarts.begin(), reloadStarts.end()).size(), reloadStarts.size());
    EXPECT_EQ(reloadStarts.size() + (manager()->replacedTaskCount() - replacedBefore), reloads);
    // The last reload queued has no later one to replace it, so at least one must run.
    EXPECT_GE(reloadStarts.size(), 1u);
}

}  // namespace
