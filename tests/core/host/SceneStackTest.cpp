// The scene stack the host's tasks build: a wallpaper (or an empty scene) at the bottom and at
// most one lock screen or cleared scene over it, whatever the order of the tasks. Every order of
// five tasks is played and checked after each task, and what the stack let go of is gone.
#include "TaskQueueFixture.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWallpaperTag = 100;
constexpr int kLockScreenTag = 200;

enum Step { kWallpaper, kLockKept, kLockNew, kUnlockType, kClear, kRelease, kSteps };
constexpr const char* kStepNames[] = {"wallpaper", "lock", "lock-new", "unlock-type", "clear", "release"};

class SceneStackTest : public TaskQueueFixture {
  protected:
    void SetUp() override {
        TaskQueueFixture::SetUp();
        // Theme layers that tell their kind by tag and, like theme sprites, run an endless action:
        // a scene dropped without clean-up would be kept alive by it.
        SceneBridge::setThemeLayerBuilder([](const std::string&, const std::string&, int sceneType, int) {
            eng::Node* layer = eng::Node::create();
            layer->setTag(sceneType == SceneBridge::kSceneWallpaper ? kWallpaperTag : kLockScreenTag);
            layer->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
            return layer;
        });
        startOver();
    }
    // The launch step's empty scene, as the first renderer init leaves it.
    void startOver() {
        manager()->reset();
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setNotificationNode(manager());
        HelloWorld::resetKeptScenes();
        SceneBridge::setInstanceLayer(nullptr);
        eng::Director::getInstance()->runWithScene(HelloWorld::sceneVoid());
        frame();
    }
    // Queues the step's task and lets it and its scene change take effect.
    void play(Step step) {
        switch (step) {
            case kWallpaper:
                manager()->addTask(task(kTaskType_ReloadSence, {{"path", "/w"}, {"release", "false"}}));
                break;
            case kLockKept:
            case kLockNew:
                manager()->addTask(task(
                    kTaskType_ReloadUnlockSence,
                    {{"path", "/l"}, {"getnew", step == kLockNew ? "true" : "false"}, {"locktype", "2"}}));
                break;
            case kUnlockType:
                manager()->addTask(command("Command_Change_UnlockType", {"3"}));
                break;
            case kClear:
                manager()->addTask(command("Command_Clear"));
                break;
            case kRelease:
                manager()->addTask(task(kTaskType_ReleaseSence));
                break;
            case kSteps:
                break;
        }
        frame();
        frame();
    }
    static std::string kindOf(eng::Scene* scene) {
        if (scene->getChildByTag(kWallpaperTag)) return "W";
        if (scene->getChildByTag(kLockScreenTag))
            return scene == HelloWorld::keptUnlockScene() ? "L" : "old-L";
        return scene->getChildrenCount() == 0 ? "V" : "?";
    }
    static std::string stack() {
        std::string kinds;
        for (eng::Scene* scene : eng::Director::getInstance()->getSceneStack())
            kinds += (kinds.empty() ? "" : " ") + kindOf(scene);
        return kinds;
    }
};

TEST_F(SceneStackTest, EachTaskLeavesTheStackItsShape) {
    struct Case {
        std::vector<Step> steps;
        const char* stack;
    };
    const Case cases[] = {
        {{kWallpaper}, "W"},
        {{kLockKept}, "V L"},
        {{kWallpaper, kLockKept}, "W L"},
        // A lock screen over a lock screen takes its place, kept or new, by reload or command.
        {{kWallpaper, kLockKept, kLockNew, kUnlockType, kLockKept}, "W L"},
        // The wallpaper reload shows the new wallpaper, alone.
        {{kWallpaper, kLockKept, kWallpaper}, "W"},
        {{kWallpaper, kLockKept, kWallpaper, kLockNew}, "W L"},
        {{kWallpaper, kClear}, "W V"},
        {{kWallpaper, kClear, kClear}, "W V"},
        {{kWallpaper, kClear, kLockKept}, "W L"},
        {{kWallpaper, kLockKept, kClear}, "W V"},
        {{kWallpaper, kClear, kWallpaper}, "W"},
        // A release shows the wallpaper again; releasing the wallpaper leaves nothing to show.
        {{kWallpaper, kLockKept, kRelease}, "W"},
        {{kWallpaper, kClear, kRelease}, "W"},
        {{kWallpaper, kRelease}, ""},
        {{kRelease, kLockNew}, "L"},
        {{kRelease, kLockNew, kWallpaper}, "W"},
        {{kRelease, kWallpaper, kUnlockType}, "W L"},
    };
    for (const Case& c : cases) {
        startOver();
        std::string trace;
        for (Step step : c.steps) {
            play(step);
            trace += std::string(" ") + kStepNames[step];
        }
        EXPECT_EQ(stack(), c.stack) << trace;
        const auto& scenes = eng::Director::getInstance()->getSceneStack();
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene(),
                  scenes.empty() ? nullptr : scenes.back().get())
            << trace;
    }
}

TEST_F(SceneStackTest, EveryOrderOfFiveTasksKeepsAtMostOneSceneOverTheWallpaper) {
    constexpr int kLength = 5;
    // What a finished order leaves once a wallpaper reload ran and the kept lock screen is let go:
    // the same for every order, or a scene (or its endless action) outlived its place.
    const auto settle = [this] {
        play(kWallpaper);
        HelloWorld::resetKeptScenes();
        eng::AutoreleasePool::current().drain();
        return eng::Ref::liveObjectCount();
    };
    // Every kind of task once first: what the first use of a kind makes once for the process is
    // not what an order leaves behind, and run alone this test would count it as left.
    startOver();
    for (int step = 0; step < kSteps; ++step) play(static_cast<Step>(step));
    startOver();
    const std::size_t baseline = settle();

    int orders = 1;
    for (int k = 0; k < kLength; ++k) orders *= kSteps;
    for (int order = 0; order < orders; ++order) {
        startOver();
        std::string trace;
        for (int k = 0, code = order; k < kLength; ++k, code /= kSteps) {
            const Step step = static_cast<Step>(code % kSteps);
            trace += std::string(" ") + kStepNames[step];
            const auto before = eng::Director::getInstance()->getSceneStack();
            eng::Scene* overlayBefore = manager()->overlayScene();
            eng::Scene* baseBefore =
                before.empty() || before.front().get() == overlayBefore ? nullptr : before.front().get();
            play(step);

            const auto& after = eng::Director::getInstance()->getSceneStack();
            ASSERT_LE(after.size(), 2u) << trace << ": " << stack();
            ASSERT_EQ(eng::Director::getInstance()->getRunningScene(),
                      after.empty() ? nullptr : after.back().get())
                << trace;
            switch (step) {
                case kWallpaper:
                    ASSERT_EQ(stack(), "W") << trace;
                    break;
                case kLockKept:
                case kLockNew:
                case kUnlockType:
                case kClear:
                    ASSERT_EQ(kindOf(after.back()), step == kClear ? "V" : "L") << trace;
                    ASSERT_EQ(manager()->overlayScene(), after.back().get()) << trace;
                    // What was below stays below.
                    ASSERT_EQ(after.size() == 2 ? after.front().get() : nullptr, baseBefore) << trace;
                    break;
                case kRelease:
                    ASSERT_EQ(after.size(), before.empty() ? 0u : before.size() - 1) << trace;
                    if (overlayBefore && baseBefore) {
                        ASSERT_EQ(after.back().get(), baseBefore) << trace;
                    }
                    break;
                case kSteps:
                    break;
            }
        }
        ASSERT_EQ(settle(), baseline) << trace;
    }
}

TEST_F(SceneStackTest, ALockScreenThatLeftTheStackIsNotShownAgainStopped) {
    // The director stops the actions of a scene that leaves the stack, so the kept lock screen
    // cannot come back as it was: it is built anew, moving.
    for (Step leave : {kWallpaper, kRelease, kClear}) {
        SCOPED_TRACE(kStepNames[leave]);
        startOver();
        play(kWallpaper);
        play(kLockKept);
        eng::Scene* first = HelloWorld::keptUnlockScene();
        ASSERT_EQ(eng::Director::getInstance()->getRunningScene(), first);
        // Reloads while it is shown reuse it.
        play(kLockKept);
        EXPECT_EQ(HelloWorld::keptUnlockScene(), first);
        play(leave);
        play(kLockKept);
        eng::Scene* shown = eng::Director::getInstance()->getRunningScene();
        ASSERT_EQ(shown, HelloWorld::keptUnlockScene());
        EXPECT_EQ(stack(), "W L");
        EXPECT_GT(shown->getChildByTag(kLockScreenTag)->numberOfRunningActions(), 0u);
    }
}

}  // namespace
