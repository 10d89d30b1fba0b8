// The touch-effect manager: the ripple time budget, the touch point in the surface's units,
// the particle that follows the finger, release, and the scene layer's registration.
#include "core/host/SceneBridge.h"
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"
#include "engine/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TouchMgr : public testsupport::SceneFixture {
  protected:
    // Half the phone screen: scaleMaxR(270, 480) is 2.
    void SetUp() override { useScreen(540, 960); }
    void TearDown() override {
        CQMTouchMgr::release();
        testsupport::SceneFixture::TearDown();
    }

    // Sets the three things the ripple tests rely on: the surface, the exact type string "Ripple",
    // and a budget of zero, so that the budget sums below start from a known value.
    static CZaviRippleSprite* installRipple() {
        CZaviRippleSprite* ripple =
            CZaviRippleSprite::rippleSpriteWithFile(testsupport::fixturePath("effects/ripple/stripes.png"));
        CQMTouchMgr* manager = CQMTouchMgr::getInstance();
        manager->setCurrentEffect(ripple);
        manager->setCurrentType(eng::String::create("Ripple"));
        manager->setRippleRunningTime(0);
        return ripple;
    }

    // Fills in both forms of the point, the first with y counted from the other edge of the 960
    // high screen. For (100, 300) the pairs are (100, 660) and (100, 300), so a manager that read
    // the wrong one would show up in the position checks.
    static eng::Touch* touchAt(float x, float y) {
        eng::Touch* touch = eng::Touch::create(0);
        touch->setTouchInfo({x, 960 - y}, {x, y});
        return touch;
    }
};

// With no effect set, the move, the end and the update must be harmless too, and the half second
// must not be saved up as ripple time.
TEST_F(TouchMgr, WithoutAnEffectNothingIsClaimed) {
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    EXPECT_FALSE(manager->hadTouchEffect());
    EXPECT_FALSE(manager->isRippleType());
    EXPECT_FALSE(manager->onTouchBegan(touchAt(10, 10)));
    manager->onTouchMoved(touchAt(10, 10));
    manager->onTouchEnded(touchAt(10, 10));
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(manager->getRippleRunningTime(), 0);
}

// The scale of 2 turns the touch at (100, 300) into (50, 150) on the surface. The ripple starts
// although the budget is 0: a touch down does not wait for saved time, and it leaves none behind.
TEST_F(TouchMgr, TouchDownStartsOneRippleAtThePointInSurfaceUnits) {
    CZaviRippleSprite* ripple = installRipple();
    ASSERT_NE(ripple, nullptr);
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    EXPECT_TRUE(manager->onTouchBegan(touchAt(100, 300)));
    ASSERT_EQ(ripple->getRippleList().size(), 1u);
    const _rippleData& data = ripple->getRippleList().front();
    EXPECT_FLOAT_EQ(data.center.x, 50);
    EXPECT_FLOAT_EQ(data.center.y, 150);
    EXPECT_EQ(data.rippleType, RIPPLE_TYPE_DAMPED_WAVE);
    EXPECT_FLOAT_EQ(data.strength, 4);
    EXPECT_FLOAT_EQ(manager->getRippleRunningTime(), 0);
}

// Each ripple made by a move costs 0.1 s. From 0.25 the first move leaves 0.15, the second 0.05,
// and the third finds too little and starts nothing.
TEST_F(TouchMgr, RippleBudgetOfAQuarterSecondMakesTwoRipples) {
    CZaviRippleSprite* ripple = installRipple();
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    manager->setRippleRunningTime(0.25f);
    for (int i = 0; i < 3; ++i) manager->onTouchMoved(touchAt(40.0f + i, 40));
    EXPECT_EQ(ripple->getRippleList().size(), 2u);
    EXPECT_NEAR(manager->getRippleRunningTime(), 0.05f, 1e-6);
}

// After the touch down the budget is 0. Two frames of 0.04 s bring it to 0.08, short of the 0.1 a
// ripple costs, so the move at 120 adds none; the third frame makes 0.12, and the move at 130 pays
// 0.1 and leaves 0.02.
TEST_F(TouchMgr, FrameTimeGrowsTheBudgetAndStepsTheSurface) {
    CZaviRippleSprite* ripple = installRipple();
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    manager->onTouchBegan(touchAt(100, 100));
    // Moves within the same frame start nothing: the touch took the budget.
    manager->onTouchMoved(touchAt(110, 100));
    EXPECT_EQ(ripple->getRippleList().size(), 1u);
    manager->update(0.04f);
    manager->update(0.04f);
    // The manager's update also steps the surface itself, which is in no scene here: two frames of
    // 0.04 s age the ripple by 0.08 s.
    EXPECT_NEAR(ripple->getRippleList().front().runningTime, 0.08f, 1e-6);
    manager->onTouchMoved(touchAt(120, 100));
    EXPECT_EQ(ripple->getRippleList().size(), 1u);
    manager->update(0.04f);
    manager->onTouchMoved(touchAt(130, 100));
    EXPECT_EQ(ripple->getRippleList().size(), 2u);
    EXPECT_NEAR(manager->getRippleRunningTime(), 0.02f, 1e-6);
}

TEST_F(TouchMgr, ParticleFollowsTheFingerAndEmitsOnlyWhileDown) {
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::createWithTotalParticles(10);
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    manager->setCurrentEffect(particles);
    manager->setCurrentType(eng::String::create("Particle"));
    // Stopped first, so that the active check after the touch down proves that the touch started
    // it. The position is then the touch point as it is, not halved as for a ripple.
    particles->stopSystem();
    EXPECT_TRUE(manager->onTouchBegan(touchAt(30, 40)));
    EXPECT_TRUE(particles->isActive());
    EXPECT_FLOAT_EQ(particles->getPosition().x, 30);
    EXPECT_FLOAT_EQ(particles->getPosition().y, 40);
    manager->onTouchMoved(touchAt(60, 80));
    EXPECT_FLOAT_EQ(particles->getPosition().x, 60);
    EXPECT_FLOAT_EQ(particles->getPosition().y, 80);
    manager->onTouchEnded(touchAt(60, 80));
    EXPECT_FALSE(particles->isActive());
    // The budget is only a ripple's.
    manager->update(1);
    EXPECT_FLOAT_EQ(manager->getRippleRunningTime(), 0);
}

// The type is compared with its case, so "ripple" is not a ripple type. The touch is still claimed
// because an effect is set, but the node is not moved and no budget grows.
TEST_F(TouchMgr, AnotherTypeClaimsTouchesAndDoesNothing) {
    eng::Node* node = eng::Node::create();
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    manager->setCurrentEffect(node);
    manager->setCurrentType(eng::String::create("ripple"));
    EXPECT_FALSE(manager->isRippleType());
    EXPECT_TRUE(manager->onTouchBegan(touchAt(30, 40)));
    EXPECT_FLOAT_EQ(node->getPosition().x, 0);
    manager->update(1);
    EXPECT_FLOAT_EQ(manager->getRippleRunningTime(), 0);
}

TEST_F(TouchMgr, ReleaseStartsAFreshManager) {
    installRipple();
    // A budget other than zero, so that a value left over from the old manager would be seen
    // below.
    CQMTouchMgr::getInstance()->setRippleRunningTime(3);
    CQMTouchMgr::release();
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    EXPECT_FALSE(manager->hadTouchEffect());
    EXPECT_FALSE(manager->isRippleType());
    EXPECT_EQ(manager->getCurrentType(), nullptr);
    EXPECT_FLOAT_EQ(manager->getRippleRunningTime(), 0);
}

TEST_F(TouchMgr, SceneReleaseDropsTheTouchEffect) {
    installRipple();
    SceneBridge::releaseTouchEffects();
    EXPECT_FALSE(CQMTouchMgr::getInstance()->hadTouchEffect());
}

TEST_F(TouchMgr, ACyclingBackgroundGivesTheRippleItsNewPicture) {
    CZaviRippleSprite* ripple = installRipple();
    // Held by a RefPtr because this second sprite belongs to neither the manager nor a scene, and
    // its texture is compared below.
    eng::RefPtr<CZaviRippleSprite> other =
        CZaviRippleSprite::rippleSpriteWithFile(testsupport::fixturePath("effects/ripple/one.png"));
    COrinSence::onBackgroundTextureShown(other->getTexture());
    EXPECT_EQ(ripple->getTexture(), other->getTexture());
    // Not for a particle touch effect.
    CQMTouchMgr::getInstance()->setCurrentType(eng::String::create("Particle"));
    // The effect is still the ripple sprite and only the type has changed, so it is the type that
    // must keep the null texture away from it.
    eng::Texture2D* kept = ripple->getTexture();
    COrinSence::onBackgroundTextureShown(nullptr);
    EXPECT_EQ(ripple->getTexture(), kept);
}

TEST_F(TouchMgr, SceneLayerRegistersOnlyWithATouchEffect) {
    eng::Director* director = eng::Director::getInstance();
    eng::TouchDispatcher* dispatcher = director->getTouchDispatcher();
    // The pass without an effect comes first: it leaves no delegate behind, so it cannot disturb
    // the count taken in the second pass.
    for (bool ripple : {false, true}) {
        SCOPED_TRACE(ripple ? "ripple" : "none");
        CQMTouchMgr::release();
        // The ripple is installed before the layer is built, as the built layer is expected to be
        // its parent.
        if (ripple) installRipple();
        // Counted before the layer exists, so that the difference is this layer's own
        // registration.
        const std::size_t before = dispatcher->delegateCount();
        COrinSence* layer = COrinSence::create();
        layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        director->stepFrame(0);
        EXPECT_EQ(dispatcher->delegateCount(), before + (ripple ? 1 : 0));
        if (!ripple) continue;
        // The surface is on the layer; each frame steps it twice (its own update and the layer's).
        auto* surface = dynamic_cast<CZaviRippleSprite*>(CQMTouchMgr::getInstance()->getCurrentEffect());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getParent(), layer);
        surface->addRipple({10, 10}, RIPPLE_TYPE_DAMPED_WAVE, 1);
        // The ripple ages by 2 x 0.05 = 0.1 s, but the budget grows by 0.05 only, so the manager
        // is updated once a frame. Adding the ripple straight to the surface spent no budget.
        director->stepFrame(0.05f);
        ASSERT_EQ(surface->getRippleList().size(), 1u);
        EXPECT_NEAR(surface->getRippleList().front().runningTime, 0.1f, 1e-6);
        EXPECT_NEAR(CQMTouchMgr::getInstance()->getRippleRunningTime(), 0.05f, 1e-6);
    }
}

}  // namespace
