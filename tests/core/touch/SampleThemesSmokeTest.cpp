// The shipped effect themes build and run with their demo touch scripts (a smoke test only:
// the render tests use frozen copies).
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "engine/Director.h"
#include "engine/input/TouchScript.h"
#include "engine/nodes/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SampleThemes : public testsupport::SceneFixture {
  protected:
    void SetUp() override { useScreen(540, 960); }
    // The manager is shared across tests, so it is dropped before the fixture goes; otherwise the
    // last theme's effect would still be set when the next test starts.
    void TearDown() override {
        CQMTouchMgr::release();
        testsupport::SceneFixture::TearDown();
    }
};

TEST_F(SampleThemes, EffectThemesBuildAndRunTheirTouchScripts) {
    // One picture stands for the whole packaged set: where it cannot be found, the test is skipped
    // instead of failing.
    if (eng::FileUtils::getInstance().fullPathForFilename("lwp/ripple_texture.png").empty())
        GTEST_SKIP() << "the packaged pictures were not drawn";
    struct Case {
        const char* theme;
        const char* touchType;
        std::size_t effects;
    };
    for (const Case& c : {Case{"night-sky", "Ripple", 2}, Case{"sparkle-touch", "Particle", 1}}) {
        SCOPED_TRACE(c.theme);
        // Each theme starts from a fresh manager, so that the type checked below can only come
        // from this theme's build and not from the pass before.
        CQMTouchMgr::release();
        const std::string root = std::string(THEMECORE_SOURCE_DIR) + "/themes/" + c.theme;
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getEffects()->count(), c.effects);
        CQMTouchMgr* manager = CQMTouchMgr::getInstance();
        ASSERT_NE(manager->getCurrentType(), nullptr);
        EXPECT_EQ(manager->getCurrentType()->getString(), c.touchType);

        eng::Director* director = eng::Director::getInstance();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        // A frame of zero length lets the scene take over before the script starts, without using
        // up any time.
        director->stepFrame(0);
        eng::RefPtr<eng::TouchScript> script = eng::TouchScript::createWithFile(root + "/touch.txt");
        ASSERT_NE(script, nullptr);
        script->start(director->getScheduler());
        // 60 frames of 1/30 s give the script two seconds; a longer one would fail the check
        // below.
        for (int frame = 0; frame < 60; ++frame) director->stepFrame(1 / 30.0f);
        EXPECT_TRUE(script->isFinished());
        script->stop();
        director->reset();
    }
}

}  // namespace
