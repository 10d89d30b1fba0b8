// What a theme leaves behind when its scene goes: after a wallpaper replacement and the host's
// cache purges no texture of the old theme is alive, and its names no longer answer lookups. The
// lock screen runs over the wallpaper; releasing or replacing it gives the wallpaper its named
// clicks back and frees the lock screen's pictures.
#include "core/host/AppDelegate.h"
#include "core/host/CTaskManager.h"
#include "core/host/HelloWorld.h"
#include "core/host/HostCaches.h"
#include "core/host/SceneBridge.h"
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
#include "core/text/CQuelmTextMgr.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"
#include "core/widgets/CQMSprite.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "tests/core/scene/HostSceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneReleaseTest : public testsupport::HostSceneFixture {
  protected:
    void SetUp() override {
        HostSceneFixture::SetUp();
        director()->runWithScene(HelloWorld::sceneVoid());
        frame();
    }
    void TearDown() override {
        CQMTouchMgr::release();
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
        HostSceneFixture::TearDown();
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static CTaskManager* tasks() { return CTaskManager::shareTaskManager(); }
    // One frame: a scene change asked for takes effect, and what it let go is freed.
    static void frame() {
        director()->stepFrame(1 / 30.0f);
        eng::AutoreleasePool::current().drain();
    }
    // A fixture theme by its folder under the fixtures.
    static std::string root(const char* theme) { return testsupport::fixturePath(theme); }
    // Live textures loaded from the files of a fixture theme.
    static std::size_t texturesOf(const char* theme) {
        const std::string prefix = root(theme) + "/";
        std::size_t count = 0;
        for (const eng::Texture2D* texture : eng::Texture2D::liveTextures())
            if (texture->getSourceFile().rfind(prefix, 0) == 0) ++count;
        return count;
    }
    static CQMSprite* decoration(const char* name) {
        return dynamic_cast<CQMSprite*>(COrinSence::getDecorationObjects()->objectForKey(name));
    }
    static eng::Node* part(const char* name) {
        return dynamic_cast<eng::Node*>(QMMultiSprite::collection()->objectForKey(name));
    }
    // The wallpaper reload task's work, then the frame that shows the new scene.
    static void reloadWallpaper(const char* theme, bool release) {
        tasks()->doReloadScene(root(theme), release);
        frame();
    }
    // The release task's work: cache purge B, the pop, the label.
    static void releaseScene() {
        CTaskManager::purgeCachesB();
        director()->popScene();
        SceneBridge::removeMyText();
        frame();
    }
    static COrinSence* wallpaperLayer() { return dynamic_cast<COrinSence*>(COrinSence::getInstanceLayer()); }
};

TEST_F(SceneReleaseTest, WallpaperReplacementLeavesNoTextureOfTheOldTheme) {
    // Named sprites, composite parts and a frame-animated sprite, with and without the reload's
    // own purge; the purges of the next release-reload come in either case before the count.
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "release" : "no release");
        reloadWallpaper("scene/default", release);
        ASSERT_NE(wallpaperLayer(), nullptr);
        EXPECT_GT(texturesOf("scene/default"), 0u);
        ASSERT_NE(decoration("button"), nullptr);
        ASSERT_NE(part("sun"), nullptr);

        reloadWallpaper("scene/click", true);
        EXPECT_EQ(texturesOf("scene/default"), 0u);
        EXPECT_GT(texturesOf("scene/click"), 0u);
        // The new theme's names only: "sun" is a part of both themes, and it is the new one's.
        EXPECT_EQ(decoration("button"), nullptr);
        ASSERT_NE(decoration("linker"), nullptr);
        ASSERT_NE(part("sun"), nullptr);
        EXPECT_EQ(part("sun")->getParent()->getParent(), wallpaperLayer());
    }
    // An empty scene in its place, and the purges: nothing of either theme is left.
    tasks()->purgeCachesB();
    director()->replaceScene(HelloWorld::sceneVoid());
    frame();
    EXPECT_EQ(texturesOf("scene/click"), 0u);
    EXPECT_EQ(COrinSence::getDecorationObjects()->count(), 0u);
    EXPECT_EQ(QMMultiSprite::collection()->count(), 0u);
}

TEST_F(SceneReleaseTest, LockScreenOverTheWallpaperLeavesTheWallpaperItsClicks) {
    AppDelegate::setAppUnlockExecPath(root("scene/default").c_str());
    reloadWallpaper("scene/click", false);
    COrinSence* wallpaper = wallpaperLayer();
    ASSERT_NE(wallpaper, nullptr);
    CQMSprite* linker = decoration("linker");
    CQMSprite* linkOnly = decoration("linkonly");
    eng::Node* moon = part("moon");
    ASSERT_TRUE(linker && linkOnly && moon);

    // The lock screen runs on top: its names answer while it is shown.
    for (int lockType : {1, 2}) {
        SCOPED_TRACE(lockType);
        tasks()->doReloadUnlockScene(root("scene/default"), true, lockType);
        frame();
        ASSERT_EQ(director()->getRunningScene(), HelloWorld::keptUnlockScene());
        EXPECT_NE(decoration("button"), nullptr);
        EXPECT_EQ(decoration("linker"), nullptr);
        EXPECT_GT(texturesOf("scene/default"), 0u);

        // Released: the wallpaper is shown again, with its sprites and their names.
        releaseScene();
        ASSERT_EQ(director()->getRunningScene()->getChildrenCount(), 1u);
        EXPECT_EQ(director()->getRunningScene()->getChildren().front(), wallpaper);
        EXPECT_EQ(COrinSence::getInstanceLayer(), wallpaper);
        EXPECT_EQ(decoration("linker"), linker);
        EXPECT_EQ(part("moon"), moon);
        // A link of the wallpaper still reaches its partner: the link-only item moves on.
        const int before = linkOnly->getClickCounter();
        linker->doClickEvent();
        EXPECT_EQ(linkOnly->getClickCounter(), before + 1);
        // So do the missions: the button's parts are the wallpaper's.
        moon->setVisible(false);
        linker->doOnClick(eng::String::create("moon"), eng::String::create("SHOW"));
        EXPECT_TRUE(moon->isVisible());
    }

    // The lock screen replaced by another theme's: the first one's pictures go, the
    // wallpaper's stay.
    tasks()->doReloadUnlockScene(root("scene/bg-single"), true, 1);
    frame();
    CTaskManager::purgeCachesB();
    frame();
    EXPECT_EQ(texturesOf("scene/default"), 0u);
    EXPECT_GT(texturesOf("scene/bg-single"), 0u);
    EXPECT_GT(texturesOf("scene/click"), 0u);
    releaseScene();
    EXPECT_EQ(decoration("linker"), linker);
}

TEST_F(SceneReleaseTest, ATouchEffectGoesWithTheLayerThatShowsIt) {
    // The ripple surface shows the night sky's background; the next theme has no touch effect.
    reloadWallpaper("effects/night-sky", false);
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    ASSERT_NE(manager->getCurrentEffect(), nullptr);
    EXPECT_EQ(manager->getCurrentEffect()->getParent(), wallpaperLayer());
    reloadWallpaper("scene/click", false);
    EXPECT_EQ(CQMTouchMgr::getInstance()->getCurrentEffect(), nullptr);
    // A lock screen built later shows no ripple of the theme that is gone.
    tasks()->doReloadUnlockScene(root("scene/bg-single"), true, 1);
    frame();
    eng::Scene* lock = HelloWorld::keptUnlockScene();
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->getChildrenCount(), 1u);
    for (eng::Node* child : lock->getChildren().front()->getChildren())
        EXPECT_EQ(dynamic_cast<CZaviRippleSprite*>(child), nullptr);
    // Without a purge the texture cache still holds the night sky's pictures; with one, the
    // ripple keeps none of them.
    HostCaches::purgeTextures();
    frame();
    EXPECT_EQ(texturesOf("effects/night-sky"), 0u);
}

TEST_F(SceneReleaseTest, TheEditableLabelGoesWithItsScene) {
    // A stand-in label factory: any node will do as the text decoration's label.
    COrinSence::setDecorationLabelFactory(
        [](const COrinSence::DecorationText&) { return static_cast<eng::Node*>(eng::Node::create()); });
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    ASSERT_TRUE(layer->GeneralSence(testsupport::fixturePath("effects/sections/lwp.xml"),
                                    testsupport::fixturePath("effects/sections")));
    eng::Node* label = COrinSence::getQuelmText();
    ASSERT_NE(label, nullptr);
    eng::RefPtr<eng::Node> watched(label);
    layer = nullptr;
    frame();
    EXPECT_EQ(COrinSence::getQuelmText(), nullptr);
    // The registry let go: only this test still holds the label.
    EXPECT_EQ(watched->getReferenceCount(), 1u);
    COrinSence::setDecorationLabelFactory({});
}

}  // namespace
