// Sixteen host threads send ten thousand tasks each, of every kind the host sends, while the
// render thread steps frames: every task is executed or (a waiting wallpaper reload) replaced,
// each callback arrives exactly once, the scene stack never holds more than a wallpaper and one
// scene over it, and the run leaves no engine object behind. Half the producers flood the queue
// (a backlog of tens of thousands, which the reload replacement must not scan); the other half
// send as things happen, so that reloads also run between lock screens and clears. Run under
// ThreadSanitizer by the tsan preset.
#include "TaskQueueFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

class TaskQueueMixedStressTest : public TaskQueueFixture {};

TEST_F(TaskQueueMixedStressTest, SixteenThreadsOfTenThousandMixedTasks) {
    constexpr int kThreads = 16;
    constexpr int kTasksPerThread = 10000;
    constexpr std::size_t kMaxScenes = 2;
    // What a pacing producer lets wait before it sends the next task.
    constexpr std::size_t kPacedBacklog = 16;
    enum Kind {
        kBattery,
        kUnknownCommand,
        kWallpaper,
        kLockScreen,
        kUnlockType,
        kClear,
        kScreenshot,
        kRelease,
        kKinds
    };
    // A task's kind follows from its index, so the expected counts are known up front.
    const auto kindOf = [](int i) {
        static constexpr Kind kCycle[] = {kBattery,    kUnknownCommand, kWallpaper,  kBattery,
                                          kLockScreen, kWallpaper,      kClear,      kScreenshot,
                                          kUnlockType, kBattery,        kLockScreen, kRelease};
        return kCycle[i % std::size(kCycle)];
    };
    // Reloads of roots that do not exist write error lines; a million of them would dominate
    // the run, so the log is dropped here.
    eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
    std::map<std::string, int> callbacks;  // "<tag>.<method>" -> count, render thread only
    manager()->setListenerObserver(
        [&callbacks](const CTaskInfo& task, std::string_view method, const std::vector<std::string>&) {
            ++callbacks[task.stringForKey("tag") + "." + std::string(method)];
        });
    const std::size_t replacedBefore = manager()->replacedTaskCount();

    // What the run may leave: the footprint of a wallpaper with a kept lock screen over it, taken
    // after one round of each, and compared with the same state after the run.
    const auto settle = [] {
        manager()->addTask(task(kTaskType_ReloadUnlockSence, {{"path", "/none/lock"}, {"getnew", "true"}}));
        manager()->addTask(task(kTaskType_ReloadSence, {{"path", "/none/wallpaper"}, {"release", "true"}}));
        manager()->addTask(task(kTaskType_ReloadUnlockSence, {{"path", "/none/lock"}, {"getnew", "true"}}));
        for (int k = 0; k < 6; ++k) frame();
        eng::AutoreleasePool::current().drain();
        return std::pair{eng::Ref::liveObjectCount(), eng::Texture2D::liveTextures().size()};
    };
    eng::Director::getInstance()->runWithScene(HelloWorld::sceneVoid());
    const auto footprintBefore = settle();
    callbacks.clear();

    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([t, &producersDone, &kindOf] {
            const bool floods = t % 2 == 0;
            for (int i = 0; i < kTasksPerThread; ++i) {
                while (!floods && CTaskManager::shareTaskManager()->pendingTaskCount() > kPacedBacklog)
                    std::this_thread::yield();
                const std::string tag = std::to_string(t) + "-" + std::to_string(i);
                eng::RefPtr<CTaskInfo> task;
                switch (kindOf(i)) {
                    case kBattery:
                        task = command("BatteryChange", {std::to_string(i % 101), i % 2 ? "true" : "false"});
                        break;
                    case kUnknownCommand:
                        task = command("Command_" + tag);
                        break;
                    case kWallpaper:
                        task = TaskQueueFixture::task(kTaskType_ReloadSence, {{"path", "/none/" + tag}});
                        break;
                    case kLockScreen:
                        task = TaskQueueFixture::task(kTaskType_ReloadUnlockSence,
                                                      {{"path", "/none/" + tag},
                                                       {"getnew", i % 3 ? "true" : "false"},
                                                       {"locktype", std::to_string(i % 4)}});
                        break;
                    case kUnlockType:
                        task = command("Command_Change_UnlockType", {std::to_string(i % 4)});
                        break;
                    case kClear:
                        task = command("Command_Clear");
                        break;
                    case kScreenshot:
                        task = TaskQueueFixture::task(kTaskType_ScreenShoot);
                        task->setStringArray("path", {});
                        break;
                    case kRelease:
                        task = TaskQueueFixture::task(kTaskType_ReleaseSence);
                        break;
                    case kKinds:
                        break;
                }
                task->setString("tag", tag);
                CTaskManager::shareTaskManager()->addTask(std::move(task));
            }
            producersDone.fetch_add(1);
        });
    }

    std::size_t largestStack = 0, largestQueue = 0;
    while (producersDone.load() < kThreads || manager()->pendingTaskCount() > 0) {
        largestQueue = std::max(largestQueue, manager()->pendingTaskCount());
        frame();
        largestStack = std::max(largestStack, eng::Director::getInstance()->getSceneStackSize());
    }
    for (std::thread& producer : producers) producer.join();
    frame();

    // Every command twice (start, end), every screenshot once, every wallpaper reload that ran
    // three times (start and the two end forms); replaced reloads never start.
    int commands = 0, screenshots = 0, wallpapers = 0;
    for (int i = 0; i < kTasksPerThread; ++i) {
        const Kind kind = kindOf(i);
        commands += kind == kBattery || kind == kUnknownCommand || kind == kUnlockType || kind == kClear;
        screenshots += kind == kScreenshot;
        wallpapers += kind == kWallpaper;
    }
    std::size_t commandStarts = 0, commandEnds = 0, screenshotCalls = 0, reloadStarts = 0, reloadEnds = 0;
    for (const auto& [call, count] : callbacks) {
        ASSERT_EQ(count, call.find(".onReplaceEnd") != std::string::npos ? 2 : 1) << call;
        const std::string method = call.substr(call.find('.') + 1);
        commandStarts += method == "onCommandStart";
        commandEnds += method == "onCommandEnd";
        screenshotCalls += method == "onScreenShootSuccess";
        reloadStarts += method == "onReplaceStart";
        reloadEnds += method == "onReplaceEnd";
    }
    EXPECT_EQ(commandStarts, std::size_t(kThreads) * commands);
    EXPECT_EQ(commandEnds, commandStarts);
    EXPECT_EQ(screenshotCalls, std::size_t(kThreads) * screenshots);
    EXPECT_EQ(reloadEnds, reloadStarts);
    EXPECT_EQ(reloadStarts + (manager()->replacedTaskCount() - replacedBefore),
              std::size_t(kThreads) * wallpapers);
    EXPECT_EQ(manager()->pendingTaskCount(), 0u);
    // Lock screens and clears ran over wallpapers, and never two of them at once.
    EXPECT_EQ(largestStack, kMaxScenes);

    const auto footprintAfter = settle();
    eng::setLogSink(nullptr);
    EXPECT_EQ(footprintAfter.first, footprintBefore.first) << "engine objects";
    EXPECT_EQ(footprintAfter.second, footprintBefore.second) << "textures";
    std::printf(
        "%d tasks from %d threads: %zu reloads ran, %zu replaced, longest queue %zu, largest scene "
        "stack %zu\n",
        kThreads * kTasksPerThread, kThreads, reloadStarts, manager()->replacedTaskCount() - replacedBefore,
        largestQueue, largestStack);
}

}  // namespace
