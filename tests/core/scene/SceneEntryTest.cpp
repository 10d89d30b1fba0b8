// The host's scene factories build theme layers with the scene builder: the wallpaper scene
// registers its layer as the instance layer; the lock-screen scene is kept until a new one is
// asked for and carries the lock type.
#include "core/host/AppDelegate.h"
#include "core/host/CTaskInfo.h"
#include "core/host/CTaskManager.h"
#include "core/host/HelloWorld.h"
#include "core/host/SceneBridge.h"
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/core/scene/HostSceneFixture.h"

#include <gtest/gtest.h>

namespace {

class SceneEntryTest : public testsupport::HostSceneFixture {
  protected:
    static COrinSence* themeLayerOf(eng::Scene* scene) {
        return scene && scene->getChildrenCount() == 1
                   ? dynamic_cast<COrinSence*>(scene->getChildren().front())
                   : nullptr;
    }
};

TEST_F(SceneEntryTest, WallpaperSceneShowsTheThemeAndRegistersItsLayer) {
    AppDelegate::setAppExecPath(testsupport::fixturePath("scene/default").c_str());
    eng::RefPtr<eng::Scene> scene = HelloWorld::scene();
    COrinSence* layer = themeLayerOf(scene.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDecorations()->count(), 3u);
    EXPECT_EQ(COrinSence::getInstanceLayer(), layer);
    EXPECT_EQ(SceneBridge::getInstanceLayer(), layer);

    // A root without lwp.xml gives an empty scene and registers nothing new.
    SceneBridge::setInstanceLayer(nullptr);
    AppDelegate::setAppExecPath("/nowhere");
    eng::RefPtr<eng::Scene> empty = HelloWorld::scene();
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_EQ(COrinSence::getInstanceLayer(), nullptr);
}

TEST_F(SceneEntryTest, LockScreenSceneIsKeptUntilANewOneIsAskedFor) {
    AppDelegate::setAppUnlockExecPath(testsupport::fixturePath("scene/default").c_str());
    eng::Scene* first = HelloWorld::sceneUnlock(false, 0);
    ASSERT_NE(themeLayerOf(first), nullptr);
    EXPECT_EQ(COrinSence::s_IntLockType, 0);
    // The lock-screen layer is not the instance layer.
    EXPECT_NE(COrinSence::getInstanceLayer(), themeLayerOf(first));
    EXPECT_EQ(HelloWorld::sceneUnlock(false, 3), first);
    EXPECT_EQ(COrinSence::s_IntLockType, 0);
    eng::Scene* second = HelloWorld::sceneUnlock(true, 2);
    EXPECT_NE(second, first);
    EXPECT_NE(themeLayerOf(second), nullptr);
    EXPECT_EQ(COrinSence::s_IntLockType, 2);
    EXPECT_EQ(HelloWorld::keptUnlockScene(), second);

    // Shown and left, the kept scene still holds its theme layer for the next time.
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(eng::Scene::create());
    director->pushScene(second);
    director->stepFrame(0);
    director->popScene();
    director->stepFrame(0);
    EXPECT_NE(themeLayerOf(HelloWorld::sceneUnlock(false, 0)), nullptr);
}

TEST_F(SceneEntryTest, WallpaperReloadTaskShowsTheTheme) {
    eng::Director* director = eng::Director::getInstance();
    CTaskManager* manager = CTaskManager::shareTaskManager();
    manager->reset();
    director->setNotificationNode(manager);
    eng::RefPtr<CTaskInfo> reload = CTaskInfo::createDetached();
    reload->setType(kTaskType_ReloadSence);
    reload->setString("path", testsupport::fixturePath("scene/default"));
    manager->addTask(eng::RefPtr<CTaskInfo>(reload));
    director->stepFrame(0);
    director->stepFrame(0);
    COrinSence* layer = themeLayerOf(director->getRunningScene());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(COrinSence::getInstanceLayer(), layer);
    EXPECT_EQ(layer->getChildrenCount(), 4u);  // the background and three decorations
    director->setNotificationNode(nullptr);
    manager->reset();
}

}  // namespace
