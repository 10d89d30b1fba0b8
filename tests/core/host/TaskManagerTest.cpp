// The task queue without a VM: the replacement rule, one task per frame, every task type, the
// commands and the battery state, the two cache purges and what the log may show.
#include "TaskQueueFixture.h"
#include "core/host/HelloWorld.h"
#include "engine/nodes/Scene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Runs the task queue on one thread: a test queues tasks with addTask or setPendingTasks, frame()
// steps the director, and the manager, set by the fixture as the director's notification node,
// executes one waiting task per step. The fixture's listener observer turns callbacks into strings
// in calls, so order and arguments are compared as text, while other effects are read from the
// director, the kept lock screen, AppDelegate or the captured log. The queue and the director are
// singletons that outlive a test, so each test relies on the fixture's SetUp to reset them.
class TaskManagerTest : public TaskQueueFixture {};

// The queue starts as A, Noop, B. Adding C drops A, the reload nearest the front, and puts C at
// the tail instead of in A's place, which gives Noop, B, C. B stays although it is a waiting
// reload too, because one addTask replaces at most one task.
TEST_F(TaskManagerTest, ANewReloadReplacesOnlyTheFirstWaitingReload) {
    auto a = task(kTaskType_ReloadSence, {{"path", "A"}});
    auto cmd = command("Noop");
    auto b = task(kTaskType_ReloadSence, {{"path", "B"}});
    auto c = task(kTaskType_ReloadSence, {{"path", "C"}});
    // Through addTask alone B would already have replaced A.
    manager()->setPendingTasks({a, cmd, b});
    const std::size_t replacedBefore = manager()->replacedTaskCount();
    // A copy of the pointer is passed so that the test keeps its own reference to C and can
    // compare addresses below.
    manager()->addTask(eng::RefPtr<CTaskInfo>(c));

    auto pending = manager()->pendingTasks();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].get(), cmd.get());
    EXPECT_EQ(pending[1].get(), b.get());
    EXPECT_EQ(pending[2].get(), c.get());
    EXPECT_EQ(manager()->replacedTaskCount(), replacedBefore + 1);
    frame();
    EXPECT_EQ(a->getReferenceCount(), 1u);  // released by the render thread: only this test holds A

    // Other types never replace anything.
    auto second = command("Noop2");
    manager()->addTask(eng::RefPtr<CTaskInfo>(second));
    // The frame above took Noop off the queue, so B and C wait with Noop2 behind them: three
    // tasks.
    EXPECT_EQ(manager()->pendingTaskCount(), 3u);

    for (int k = 0; k < 3; ++k) frame();
    // A is missing from the list: a replaced reload gets no callback at all. A reload that runs
    // reports its end twice, first without an argument and then with its path.
    EXPECT_EQ(calls, (Calls{"Noop.onCommandStart", "Noop.onCommandEnd", "B.onReplaceStart", "B.onReplaceEnd",
                            "B.onReplaceEnd B", "C.onReplaceStart", "C.onReplaceEnd", "C.onReplaceEnd C",
                            "Noop2.onCommandStart", "Noop2.onCommandEnd"}));
}

// Each row fixes the moment at which R arrives. With c1, R1, c2 and one frame run, c1 is done and
// R1 still waits, so R1 is dropped and c2, R follow. After two frames R1 has already run, so
// nothing is replaced and R simply comes last.
TEST_F(TaskManagerTest, OnlyAReloadStillWaitingIsReplaced) {
    // The queue before the new reload R, the frames run before R arrives, and what runs after.
    struct Case {
        std::vector<std::string> queued;  // "R…" reloads, anything else commands
        int framesBefore;
        std::size_t replaced;
        Calls runs;
    };
    const Case cases[] = {
        {{"R1"}, 0, 1, {"R"}},
        {{"R1"}, 1, 0, {"R1", "R"}},
        {{"R1", "c1"}, 1, 0, {"R1", "c1", "R"}},
        {{"c1", "R1", "c2"}, 1, 1, {"c1", "c2", "R"}},
        {{"c1", "R1", "c2"}, 2, 0, {"c1", "R1", "c2", "R"}},
        // Two waiting (only setPendingTasks makes that): the first still waiting goes.
        {{"R1", "c1", "R2"}, 0, 1, {"c1", "R2", "R"}},
        {{"R1", "c1", "R2"}, 1, 1, {"R1", "c1", "R"}},
        {{"R1", "c1", "R2"}, 3, 0, {"R1", "c1", "R2", "R"}},
    };
    for (const Case& c : cases) {
        std::vector<eng::RefPtr<CTaskInfo>> queued;
        for (const std::string& name : c.queued)
            queued.push_back(name[0] == 'R' ? task(kTaskType_ReloadSence, {{"path", name}}) : command(name));
        // The queue is set directly because addTask would let R2 replace R1 before the case
        // begins.
        manager()->setPendingTasks(queued);
        calls.clear();
        for (int k = 0; k < c.framesBefore; ++k) frame();
        // The counter runs on from case to case, so only its growth across this one addTask is
        // compared.
        const std::size_t replacedBefore = manager()->replacedTaskCount();
        manager()->addTask(task(kTaskType_ReloadSence, {{"path", "R"}}));
        EXPECT_EQ(manager()->replacedTaskCount() - replacedBefore, c.replaced) << c.runs.back();
        while (manager()->pendingTaskCount() > 0) frame();
        // Keeps one entry per executed task, its start callback, and drops the end callbacks, so
        // the list can be held against runs. Cutting at the first dot works because no task name
        // here contains one.
        Calls starts;
        for (const std::string& call : calls) {
            const auto dot = call.find('.');
            const std::string method = call.substr(dot + 1);
            if (method == "onCommandStart" || method == "onReplaceStart")
                starts.push_back(call.substr(0, dot));
        }
        EXPECT_EQ(starts, c.runs);
    }
}

TEST_F(TaskManagerTest, ThreeTasksRunInThreeFramesInArrivalOrder) {
    for (const char* name : {"first", "second", "third"}) manager()->addTask(command(name));
    const Calls expected[] = {
        {"first.onCommandStart", "first.onCommandEnd"},
        {"first.onCommandStart", "first.onCommandEnd", "second.onCommandStart", "second.onCommandEnd"},
        {"first.onCommandStart", "first.onCommandEnd", "second.onCommandStart", "second.onCommandEnd",
         "third.onCommandStart", "third.onCommandEnd"}};
    for (const Calls& after : expected) {
        frame();
        EXPECT_EQ(calls, after);
    }
    // A frame with an empty queue must add no callback, so the count stays at 3 tasks times 2
    // calls.
    frame();
    EXPECT_EQ(calls.size(), 6u);
    EXPECT_EQ(manager()->pendingTaskCount(), 0u);
}

// An empty expected list means that the task is taken off the queue without any callback, which
// also holds for the types 7 and -1 that no constant used here names. The screenshot task has
// neither a command nor a path text, so its recorded call begins with the dot.
TEST_F(TaskManagerTest, EachTypeCallsItsListenerMethods) {
    struct Case {
        int type;
        std::vector<std::pair<std::string, std::string>> texts;
        Calls expected;
    };
    const Case cases[] = {
        {kTaskType_Command, {{"command", "Unknown"}}, {"Unknown.onCommandStart", "Unknown.onCommandEnd"}},
        {kTaskType_ReloadSence,
         {{"path", "/t1"}, {"release", "false"}},
         {"/t1.onReplaceStart", "/t1.onReplaceEnd", "/t1.onReplaceEnd /t1"}},
        {kTaskType_ScreenShoot, {}, {".onScreenShootSuccess"}},
        {kTaskType_ReloadUnlockSence, {{"path", "/lock"}, {"getnew", "true"}, {"locktype", "3"}}, {}},
        // No label registry answers yet: no position, so no success is reported.
        {kTaskType_ChangeFontInfo, {{"content", "Hi"}, {"fontSize", "0"}}, {}},
        {kTaskType_ReleaseSence, {}, {}},
        {7, {{"command", "Seven"}}, {}},
        {-1, {{"command", "Negative"}}, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        manager()->addTask(task(c.type, c.texts));
        frame();
        EXPECT_EQ(calls, c.expected) << "type " << c.type;
        EXPECT_EQ(manager()->pendingTaskCount(), 0u) << "type " << c.type;
    }
}

TEST_F(TaskManagerTest, BatteryChangeParsesLevelAndChargingText) {
    // These are the values before any report has arrived, as the fixture's SetUp has just reset
    // the manager.
    EXPECT_EQ(manager()->getBattaryLevel(), 100);
    EXPECT_FALSE(manager()->isCharging());
    struct Case {
        std::vector<std::string> params;
        int level;
        bool charging;
    };
    // The rows build on each other, so their order matters: the last one sends no parameters and
    // expects the 0 and true left by the row before it. A level that is not a number reads as 0.
    // An empty or missing charging text, "0" and "false" mean not charging, while "1", "yes" and
    // "true" mean charging.
    const Case cases[] = {
        {{"57", "true"}, 57, true},
        {{"57", "0"}, 57, false},
        {{"12", "false"}, 12, false},
        {{"80", ""}, 80, false},
        {{"81", "1"}, 81, true},
        {{"82", "yes"}, 82, true},
        {{"33"}, 33, false},
        {{"abc", "true"}, 0, true},
        // No level at all leaves the last report as it was.
        {{}, 0, true},
    };
    for (const Case& c : cases) {
        manager()->addTask(command("BatteryChange", c.params));
        frame();
        EXPECT_EQ(manager()->getBattaryLevel(), c.level) << c.params.size();
        EXPECT_EQ(manager()->isCharging(), c.charging) << c.params.size();
    }
}

TEST_F(TaskManagerTest, ClearAndUnlockTypeCommandsRunTheirScenesOverTheFirstScene) {
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(HelloWorld::sceneVoid());
    frame();
    eng::Scene* first = director->getRunningScene();
    ASSERT_NE(first, nullptr);

    manager()->addTask(command("Command_Clear"));
    // One frame executes the command and a second follows before the running scene is checked, so
    // the director has had a step in which to change scenes.
    frame();
    frame();
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_NE(director->getRunningScene(), first);
    EXPECT_TRUE(director->isAnimating());

    // The lock screen takes the cleared scene's place over the first one.
    manager()->addTask(command("Command_Change_UnlockType", {"2"}));
    frame();
    frame();
    // Still two, not three: the lock screen replaced the cleared scene instead of being stacked on
    // it. The front of the stack is its bottom, where the first scene must remain.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    ASSERT_NE(HelloWorld::keptUnlockScene(), nullptr);
    EXPECT_EQ(director->getRunningScene(), HelloWorld::keptUnlockScene());
    EXPECT_EQ(director->getSceneStack().front().get(), first);

    // A command nobody knows changes nothing but still gets both callbacks.
    manager()->addTask(command("Command_Nobody_Knows"));
    frame();
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(calls.back(), "Command_Nobody_Knows.onCommandEnd");
}

TEST_F(TaskManagerTest, UnlockTypeCommandAlwaysBuildsANewLockScreen) {
    eng::Director::getInstance()->runWithScene(HelloWorld::sceneVoid());
    // Makes a kept lock screen before the command runs, so that handing out the kept one again
    // would be noticed. One frame is enough below because the kept scene is compared, not the
    // running one.
    eng::Scene* kept = HelloWorld::sceneUnlock(false, 0);
    manager()->addTask(command("Command_Change_UnlockType", {"3"}));
    frame();
    EXPECT_NE(HelloWorld::keptUnlockScene(), kept);
}

TEST_F(TaskManagerTest, PurgesAAndBDifferInOrderAndTheSecondTexturePurge) {
    testsupport::LogCapture log;
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(HelloWorld::sceneVoid());
    frame();

    manager()->addTask(command("Command_Clear"));
    frame();
    EXPECT_EQ(
        log.count(
            "cache purge A: director, animations, sprite frames, textures, shaders, touch effects, files"),
        1u);
    // count matches parts of a message, so this short text would find a B purge whatever order it
    // listed.
    EXPECT_EQ(log.count("cache purge B"), 0u);

    // A reload purges only when asked with exactly "true".
    for (const char* release : {"false", "TRUE", "true"}) {
        manager()->addTask(task(kTaskType_ReloadSence, {{"path", "/t"}, {"release", release}}));
        frame();
    }
    EXPECT_EQ(
        log.count("cache purge B: director, animations, sprite frames, textures, shaders, files, textures, "
                  "touch effects"),
        1u);

    manager()->addTask(task(kTaskType_ReleaseSence));
    frame();
    // One purge came from the reload with "true" and the second from the release task, which
    // purges without being asked.
    EXPECT_EQ(log.count("cache purge B"), 2u);
    EXPECT_EQ(log.count("CTaskManager executeTask kTaskType_ReleaseSence"), 1u);
}

TEST_F(TaskManagerTest, ReloadReplacesTheRunningSceneOrRunsOneWhenThereIsNone) {
    testsupport::LogCapture log;
    eng::Director* director = eng::Director::getInstance();
    // No scene has been run since the reset, so this reload has nothing to replace and must start
    // the director's first scene itself.
    manager()->addTask(task(kTaskType_ReloadSence, {{"path", "/sdcard/t1"}}));
    frame();
    EXPECT_TRUE(log.contains("no running scene to replace, running the new scene"));
    EXPECT_EQ(AppDelegate::getAppExecPath(), "/sdcard/t1");
    frame();
    eng::Scene* shown = director->getRunningScene();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 1u);

    manager()->addTask(task(kTaskType_ReloadSence, {{"path", "/sdcard/t2"}}));
    frame();
    frame();
    // A stack of one with a different running scene shows a replacement; a push would have left
    // two.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_NE(director->getRunningScene(), shown);
    EXPECT_TRUE(log.contains("scene root file /sdcard/t2/lwp.xml"));
}

TEST_F(TaskManagerTest, RepeatedReloadsLeaveNoObjectsBehind) {
    eng::Director::getInstance()->runWithScene(HelloWorld::sceneVoid());
    const auto reload = [] {
        manager()->addTask(task(kTaskType_ReloadSence, {{"path", "/no/such/theme"}, {"release", "true"}}));
        frame();
        frame();
    };
    // The first reload is not measured. It swaps the plain starting scene for a theme scene, so
    // the baseline describes the same state that each later reload ends in.
    reload();
    const std::size_t baseline = eng::Ref::liveObjectCount();
    for (int k = 0; k < 3; ++k) reload();
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
}

TEST_F(TaskManagerTest, ReleaseTaskPopsTheRunningScene) {
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(HelloWorld::sceneVoid());
    // Two scenes are run so that one is left after the release; a size of 1 shows that a single
    // scene was popped.
    director->runWithScene(HelloWorld::sceneVoid());
    frame();
    manager()->addTask(task(kTaskType_ReleaseSence));
    frame();
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(TaskManagerTest, LockScreenReloadStoresTheRootAndRunsTheKeptScene) {
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(HelloWorld::sceneVoid());
    frame();
    // getnew is "false", yet the fixture has cleared the kept scenes, so a lock screen has to be
    // built and kept here all the same. It goes over the wallpaper, hence the stack of two.
    manager()->addTask(
        task(kTaskType_ReloadUnlockSence, {{"path", "/lock"}, {"getnew", "false"}, {"locktype", "3"}}));
    frame();
    frame();
    EXPECT_EQ(AppDelegate::getAppUnlockExecPath(), "/lock");
    EXPECT_EQ(director->getRunningScene(), HelloWorld::keptUnlockScene());
    EXPECT_EQ(director->getSceneStackSize(), 2u);
}

TEST_F(TaskManagerTest, NoParameterTextReachesTheLog) {
    testsupport::LogCapture log;
    // One recognisable text is sent through each route: as battery values, as a command name, as
    // an unlock type and as font fields. Searching for it then covers them all, including values
    // that fail to parse as numbers.
    const std::string secret = "hunter2-7391";
    manager()->addTask(command("BatteryChange", {secret, secret}));
    manager()->addTask(command(secret, {secret}));
    manager()->addTask(command("Command_Change_UnlockType", {secret}));
    auto font = task(kTaskType_ChangeFontInfo, {{"content", secret}, {"fontName", secret}, {"x", secret}});
    manager()->addTask(eng::RefPtr<CTaskInfo>(font));
    for (int k = 0; k < 5; ++k) frame();
    // Without this check an empty log would let the loop below pass without testing anything.
    EXPECT_FALSE(log.lines().empty());
    for (const auto& line : log.lines())
        EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

}  // namespace
