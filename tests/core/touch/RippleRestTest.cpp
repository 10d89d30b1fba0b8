// The water ripple under frames on demand: a theme whose only moving part is the ripple surface
// rests while no ripple is live, draws while one spreads, and rests again once it has died away.
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"
#include "engine/Director.h"
#include "engine/input/TouchScript.h"
#include "engine/nodes/Scene.h"
#include "tests/support/Fixtures.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 30;

class RippleRest : public testsupport::SceneFixture {
  protected:
    void TearDown() override {
        if (script_) script_->stop();
        script_ = nullptr;
        CQMTouchMgr::release();
        testsupport::SceneFixture::TearDown();
    }
    static bool step() { return eng::Director::getInstance()->stepFrameOnDemand(kFrame); }
    // Frames until one is left undrawn; -1 when every one of `limit` frames draws.
    static int framesUntilRest(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (!step()) return i;
        }
        return -1;
    }

    eng::RefPtr<eng::TouchScript> script_;
};

TEST_F(RippleRest, StillWaterRestsUntilAFingerStartsARippleAndAfterItDies) {
    const std::string root = testsupport::fixturePath("effects/still-water");
    COrinSence* layer =
        COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
    ASSERT_NE(layer, nullptr);
    auto* ripple = dynamic_cast<CZaviRippleSprite*>(CQMTouchMgr::getInstance()->getCurrentEffect());
    ASSERT_NE(ripple, nullptr);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    ASSERT_TRUE(step()) << "the first frame of a new scene draws";
    ASSERT_GE(framesUntilRest(30), 0) << "still water with no ripple keeps drawing";

    std::string error;
    script_ = eng::TouchScript::createWithString("0.00 down 0 0.5 0.75\n0.05 up 0 0.5 0.75\n", &error);
    ASSERT_NE(script_, nullptr) << error;
    script_->start(director->getScheduler());
    // The script's own per-frame update never rests: it goes once its touches are delivered.
    int spread = 0;
    for (; !script_->isFinished() && spread < 30; ++spread) EXPECT_TRUE(step());
    script_->stop();
    // The ripple spreads for its lifespan, every frame drawn, then the water rests once more.
    const int rest = framesUntilRest(static_cast<int>(2 * CZaviRippleSprite::kRippleLifespan / kFrame));
    ASSERT_GE(rest, 0) << "the water never rests after its ripple";
    // Stepped by its own update and by the layer's, a ripple lives half its lifespan in frames.
    EXPECT_GE(spread + rest, static_cast<int>(CZaviRippleSprite::kRippleLifespan / (2 * kFrame)) - 2);
    EXPECT_TRUE(ripple->isUpdateIdle());
    EXPECT_FALSE(step());
}

}  // namespace
