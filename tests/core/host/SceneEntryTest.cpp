// Host requests that build real theme scenes through the scene builder: a wallpaper reload
// shows the theme layer and registers it as the instance layer; the lock-screen scene of the
// same root gets a layer of its own that is not registered.
#include "TaskQueueFixture.h"
#include "core/scene/COrinSence.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

class SceneEntryTest : public TaskQueueFixture {};

TEST_F(SceneEntryTest, ReloadsBuildTheThemeLayerAndOnlyTheWallpaperOneIsTheInstanceLayer) {
    const std::string root = testsupport::fixturePath("host/theme");
    ASSERT_NE(hostView(), nullptr);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(HelloWorld::sceneVoid());
    manager()->addTask(task(kTaskType_ReloadSence, {{"path", root}, {"release", "false"}}));
    frame();
    frame();
    eng::Scene* wallpaper = director->getRunningScene();
    ASSERT_NE(wallpaper, nullptr);
    ASSERT_EQ(wallpaper->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<COrinSence*>(wallpaper->getChildren()[0]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getThemeRoot(), root);
    EXPECT_EQ(SceneBridge::getInstanceLayer(), layer);
    EXPECT_EQ(calls.back(), root + ".onReplaceEnd " + root);

    manager()->addTask(
        task(kTaskType_ReloadUnlockSence, {{"path", root}, {"getnew", "true"}, {"locktype", "1"}}));
    frame();
    frame();
    eng::Scene* lock = director->getRunningScene();
    ASSERT_EQ(lock, HelloWorld::keptUnlockScene());
    ASSERT_EQ(lock->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<COrinSence*>(lock->getChildren()[0]), nullptr);
    EXPECT_NE(lock->getChildren()[0], layer);
    EXPECT_NE(SceneBridge::getInstanceLayer(), lock->getChildren()[0]);
    EXPECT_EQ(COrinSence::s_IntLockType, 1);
    director->reset();
}

}  // namespace
