// The scene builder's lock controls: lock type 2 builds the pattern layer, 3 the PIN keypad,
// the ordinary layer is there to be asked for; and a whole lock-type-2 round on the stage:
// switch to the keypad, the right PIN, the pattern layer back in place.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/CCOrdinaryLayer.h"
#include "core/unlock/CCQMClickSprite.h"
#include "tests/core/unlock/UnlockFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unlocktest {
namespace {

// Finds the lock controls among the built theme's children by type. The inherited stage has scale
// 1, so offsets in a control's own units can be added to its position as they are.
class UnlockSceneTest : public UnlockFixture {
  protected:
    COrinSence* build(int sceneType, int lockType) {
        const std::string root = testsupport::fixturePath("unlock/theme");
        // theme_ holds the new theme, since the caller gets a plain pointer and may never put it
        // on the stage; a second build drops the reference to the one before.
        theme_ = COrinSence::buildThemeLayer(root + "/lwp.xml", root, sceneType, lockType);
        return theme_.get();
    }
    // Looks at direct children only. The result is a separate list of unowned pointers, so a
    // caller may remove the controls while walking it, as the last test does.
    template <typename T>
    static std::vector<T*> childrenOf(eng::Node* node) {
        std::vector<T*> found;
        for (eng::Node* child : node->getChildren())
            if (auto* control = dynamic_cast<T*>(child)) found.push_back(control);
        return found;
    }

    eng::RefPtr<COrinSence> theme_;
};

TEST_F(UnlockSceneTest, LockTypesBuildTheirControls) {
    // The scene type decides as well as the lock type: type 2 gets its pattern layer on the lock
    // screen but nothing on the wallpaper.
    struct Case {
        int sceneType, lockType;
        std::size_t patterns, keypads;
    } cases[] = {
        {COrinSence::kSceneTypeLockScreen, 2, 1, 0}, {COrinSence::kSceneTypeLockScreen, 3, 0, 1},
        {COrinSence::kSceneTypeLockScreen, 1, 0, 0}, {COrinSence::kSceneTypeLockScreen, 7, 0, 0},
        {COrinSence::kSceneTypeWallpaper, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sceneType) + "/" + std::to_string(c.lockType));
        ASSERT_NE(build(c.sceneType, c.lockType), nullptr);
        const auto patterns = childrenOf<CCLinkingLayer>(theme_.get());
        const auto keypads = childrenOf<CCNumberLayer>(theme_.get());
        ASSERT_EQ(patterns.size(), c.patterns);
        ASSERT_EQ(keypads.size(), c.keypads);
        for (CCLinkingLayer* layer : patterns) {
            EXPECT_EQ(layer->getPosition(), qmp(0.2f, 0.9f));
            EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0, 0));
            EXPECT_EQ(layer->getScale(), scale1080And1920R());
        }
        for (CCNumberLayer* layer : keypads) {
            EXPECT_EQ(layer->getPosition(), qmp(0.2f, 0.8f));
            EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0, 0));
            EXPECT_EQ(layer->getScale(), scale1080And1920R());
        }
        EXPECT_TRUE(childrenOf<CCOrdinaryLayer>(theme_.get()).empty());
    }
}

TEST_F(UnlockSceneTest, TheOrdinaryLayerOnRequest) {
    ASSERT_NE(build(COrinSence::kSceneTypeLockScreen, 1), nullptr);
    theme_->addOrdinaryUnlockLayer();
    const auto ordinary = childrenOf<CCOrdinaryLayer>(theme_.get());
    ASSERT_EQ(ordinary.size(), 1u);
    EXPECT_EQ(ordinary.front()->getPosition(), qmp(0.5f, 0.8f));
    EXPECT_EQ(ordinary.front()->getScale(), scale1080And1920R());
}

TEST_F(UnlockSceneTest, LockTypeTwoRoundTripThroughTheKeypad) {
    host_->setBoolean("isNumberExists", true);
    host_->setString("getPasswordN", "0852");
    ASSERT_NE(build(COrinSence::kSceneTypeLockScreen, 2), nullptr);
    parent_->addChild(theme_.get());
    eng::Director::getInstance()->stepFrame(0);
    CCLinkingLayer* pattern = childrenOf<CCLinkingLayer>(theme_.get()).front();
    ASSERT_TRUE(pattern->getSwitchButton()->isVisible());
    tap(pattern->getPosition() + eng::Vec2(200, -40));
    // 33 frames, enough for the change of controls to be over. The pattern pointer is not used
    // after this, as that layer has left the theme.
    stepSeconds(1.1);
    EXPECT_TRUE(childrenOf<CCLinkingLayer>(theme_.get()).empty());
    ASSERT_EQ(childrenOf<CCNumberLayer>(theme_.get()).size(), 1u);
    CCNumberLayer* pin = childrenOf<CCNumberLayer>(theme_.get()).front();
    EXPECT_EQ(pin->getPosition(), qmp(0.2f, 0.8f));
    // Drops the calls made so far, so that the one "end" counted below belongs to the PIN.
    host_->clearCalls();
    const eng::Vec2 keys[] = {{233, -243.2f}, {233, 0}, {233, 233}, {233, 466}};  // 0, 8, 5, 2
    // Adding 100 each way gives a key's centre: 8 is tapped at (333, 100) from the keypad's
    // origin. The fourth tap completes the PIN and takes the keypad away, so pin is not used after
    // the loop.
    for (const eng::Vec2& key : keys) tap(pin->getPosition() + key + eng::Vec2(100, 100));
    EXPECT_EQ(host_->count("end"), 1u);
    EXPECT_TRUE(childrenOf<CCNumberLayer>(theme_.get()).empty());
    ASSERT_EQ(childrenOf<CCLinkingLayer>(theme_.get()).size(), 1u);
    EXPECT_TRUE(childrenOf<CCLinkingLayer>(theme_.get()).front()->isVisible());
    parent_->removeAllChildren();
}

TEST_F(UnlockSceneTest, ControlsLeaveNothingBehind) {
    host_->setBoolean("isNumberExists", true);
    host_->setString("getPasswordN", "0852");
    // One lock-type-2 round: a wrong pattern, the switch, a wrong PIN, the lock-out, the right
    // PIN and the pattern back; then the ordinary layer pulled open.
    auto round = [&] {
        // A failed assertion leaves only this lambda, not the test that calls it.
        ASSERT_NE(build(COrinSence::kSceneTypeLockScreen, 2), nullptr);
        parent_->addChild(theme_.get());
        eng::Director::getInstance()->stepFrame(0);
        CCLinkingLayer* pattern = childrenOf<CCLinkingLayer>(theme_.get()).front();
        const eng::Vec2 origin = pattern->getPosition();
        // A stroke over the two left dots of the bottom row; the host was given no pattern, so it
        // counts as wrong.
        down(origin + eng::Vec2(71.5f, 71.5f));
        move(origin + eng::Vec2(253 + 71.5f, 71.5f));
        up(origin + eng::Vec2(253 + 71.5f, 71.5f));
        tap(origin + eng::Vec2(200, -40));
        stepSeconds(1.1);
        CCNumberLayer* pin = childrenOf<CCNumberLayer>(theme_.get()).front();
        const eng::Vec2 keys[] = {{233, -243.2f}, {233, 0}, {233, 233}, {233, 466}};  // 0, 8, 5, 2
        // The same keys backwards enter 2580 instead of 0852. The keypad stays after a wrong PIN,
        // so pin still serves for the right one once the wait below is over.
        for (int k = 0; k < 4; ++k) tap(pin->getPosition() + keys[3 - k] + eng::Vec2(100, 100));
        stepSeconds(0.8);
        for (const eng::Vec2& key : keys) tap(pin->getPosition() + key + eng::Vec2(100, 100));
        // The fresh pattern layer's touch area covers the handle's place: off with it first.
        for (CCLinkingLayer* fresh : childrenOf<CCLinkingLayer>(theme_.get())) fresh->removeFromParent();
        theme_->addOrdinaryUnlockLayer();
        eng::Director::getInstance()->stepFrame(0);
        const eng::Vec2 handle = childrenOf<CCOrdinaryLayer>(theme_.get()).front()->getPosition();
        down(handle);
        // GL points have y up, so this pulls the handle 300 towards the top of the screen.
        move(handle + eng::Vec2(0, 300));
        up(handle + eng::Vec2(0, 300));
        parent_->removeAllChildren();
        // The theme has to lose both the stage's reference and this one before the objects are
        // counted.
        theme_ = nullptr;
        eng::Director::getInstance()->stepFrame(0);
    };
    round();  // pictures and programs are cached by the first round
    // Two a round: one for the right PIN, one for the ordinary layer pulled open. The wrong
    // attempts add none, and the calls are not cleared between rounds, hence 4 later.
    ASSERT_EQ(host_->count("end"), 2u);
    const std::size_t baseline = eng::Ref::liveObjectCount();
    round();
    EXPECT_EQ(host_->count("end"), 4u);
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
    EXPECT_EQ(dispatcher()->delegateCount(), 0u);
}

}  // namespace
}  // namespace unlocktest
