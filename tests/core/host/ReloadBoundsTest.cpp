// A thousand reloads in a row, as a host that reloads on every screen-on would send them: the
// scene stack, the live engine objects and the GL textures stay what they were after the
// first round. Lock-screen scenes run on top of the wallpaper, and a lock screen that follows
// another takes its place rather than piling up above it. Then tasks of every kind that changes
// scenes, in a shuffled order, with the same bounds.
#include "TaskQueueFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int kReloads = 1000;
// Every kind follows every kind many times over; the exhaustive orders are SceneStackTest's.
constexpr int kMixedTasks = 500;

struct Footprint {
    std::size_t objects;
    std::size_t textures;
    std::size_t cachedTextures;
    std::size_t scenes;
};

class ReloadBoundsTest : public TaskQueueFixture {
  protected:
    void SetUp() override {
        TaskQueueFixture::SetUp();
        ASSERT_NE(hostView(), nullptr);
        // The first renderer init of the program runs a scene of its own: start from one scene.
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setNotificationNode(manager());
        eng::Director::getInstance()->runWithScene(HelloWorld::sceneVoid());
        frame();
    }
    // Runs the task and lets the scene change take effect.
    void run(eng::RefPtr<CTaskInfo> queued) {
        manager()->addTask(std::move(queued));
        frame();
        frame();
        calls.clear();
        eng::AutoreleasePool::current().drain();
    }
    static Footprint footprint() {
        return {eng::Ref::liveObjectCount(), eng::Texture2D::liveTextures().size(),
                eng::TextureCache::getInstance().textureCount(),
                eng::Director::getInstance()->getSceneStackSize()};
    }
    static void report(const char* what, const Footprint& before, const Footprint& after) {
        std::printf("%s: objects %zu -> %zu, textures %zu -> %zu, scenes %zu -> %zu\n", what, before.objects,
                    after.objects, before.textures, after.textures, before.scenes, after.scenes);
    }
    const std::string root_ = testsupport::fixturePath("scene/default");
};

TEST_F(ReloadBoundsTest, WallpaperReloadsLeaveNothingBehind) {
    // Two warm-up rounds: with and without purging the caches.
    for (const char* release : {"true", "false"})
        run(task(kTaskType_ReloadSence, {{"path", root_}, {"release", release}}));
    const Footprint before = footprint();
    ASSERT_EQ(before.scenes, 1u);
    for (int i = 0; i < kReloads; ++i) {
        run(task(kTaskType_ReloadSence, {{"path", root_}, {"release", i % 2 == 0 ? "true" : "false"}}));
        ASSERT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u) << "reload " << i;
    }
    const Footprint after = footprint();
    report("1000 wallpaper reloads", before, after);
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.cachedTextures, before.cachedTextures);
}

TEST_F(ReloadBoundsTest, LockScreenReloadsKeepOneLockScreenOverTheWallpaper) {
    run(task(kTaskType_ReloadSence, {{"path", root_}, {"release", "false"}}));
    eng::Scene* wallpaper = eng::Director::getInstance()->getRunningScene();
    const auto lockReload = [this](int i) {
        // Every lock type in turn, new scenes and the kept one alike.
        const std::string lockType = std::to_string(i % 4);
        return task(kTaskType_ReloadUnlockSence,
                    {{"path", root_}, {"getnew", i % 3 == 0 ? "false" : "true"}, {"locktype", lockType}});
    };
    for (int i = 0; i < 12; ++i) run(lockReload(i));
    const Footprint before = footprint();
    ASSERT_EQ(before.scenes, 2u);
    for (int i = 0; i < kReloads; ++i) {
        run(lockReload(i));
        ASSERT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u) << "reload " << i;
    }
    // Lock types and kept or new scenes alternate, so the end need not match the warm-up to
    // the object; it must not have grown.
    const Footprint after = footprint();
    report("1000 lock-screen reloads", before, after);
    EXPECT_LE(after.objects, before.objects);
    EXPECT_LE(after.textures, before.textures);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), HelloWorld::keptUnlockScene());
    EXPECT_EQ(eng::Director::getInstance()->getSceneStack().front().get(), wallpaper);

    // The change-unlock-type command builds a new lock screen in the same place.
    manager()->addTask(command("Command_Change_UnlockType", {"2"}));
    frame();
    frame();
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), HelloWorld::keptUnlockScene());

    // Releasing pops the lock screen and shows the wallpaper again.
    manager()->addTask(task(kTaskType_ReleaseSence));
    frame();
    frame();
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), wallpaper);
}

TEST_F(ReloadBoundsTest, MixedSceneTasksInAnyOrderStayBounded) {
    // The same state before and after: a wallpaper freshly loaded with release and a new lock
    // screen over it.
    const auto settle = [this] {
        run(task(kTaskType_ReloadSence, {{"path", root_}, {"release", "true"}}));
        run(task(kTaskType_ReloadUnlockSence, {{"path", root_}, {"getnew", "true"}, {"locktype", "2"}}));
        return footprint();
    };
    // A fixed seed: the order is shuffled, yet the same in every run.
    std::minstd_rand random(17);
    const auto anyTask = [this, &random]() -> eng::RefPtr<CTaskInfo> {
        const unsigned pick = random();
        const std::string lockType = std::to_string(pick / 8 % 4);
        switch (pick % 6) {
            case 0:
                return task(kTaskType_ReloadSence,
                            {{"path", root_}, {"release", pick / 8 % 2 ? "true" : "false"}});
            case 1:
            case 2:
                return task(
                    kTaskType_ReloadUnlockSence,
                    {{"path", root_}, {"getnew", pick / 32 % 2 ? "true" : "false"}, {"locktype", lockType}});
            case 3:
                return command("Command_Change_UnlockType", {lockType});
            case 4:
                return command("Command_Clear");
            default:
                return task(kTaskType_ReleaseSence);
        }
    };
    for (int i = 0; i < 24; ++i) run(anyTask());
    const Footprint before = settle();
    ASSERT_EQ(before.scenes, 2u);
    std::size_t largest = 0;
    for (int i = 0; i < kMixedTasks; ++i) {
        run(anyTask());
        largest = std::max(largest, eng::Director::getInstance()->getSceneStackSize());
        ASSERT_LE(eng::Director::getInstance()->getSceneStackSize(), 2u) << "task " << i;
    }
    const Footprint after = settle();
    report("500 mixed scene tasks", before, after);
    EXPECT_EQ(largest, 2u);
    EXPECT_EQ(after.scenes, 2u);
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.cachedTextures, before.cachedTextures);
}

}  // namespace
