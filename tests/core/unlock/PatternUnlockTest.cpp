// The pattern unlock driven by scripted touches: drawn paths against the host's stored pattern,
// the wrong state and the retry, the host calls in order, cancelled touches, the switch to the
// PIN keypad and a stored pattern the host does not have.
#include "core/services/Layout.h"
#include "core/unlock/CCLinkNode.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/CCQMClickSprite.h"
#include "core/unlock/CLine.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "tests/core/unlock/UnlockFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unlocktest {
namespace {

constexpr float kSpacing = 253, kHalfDot = 71.5f;
constexpr eng::Color3B kDrawingWhite{250, 250, 250};
constexpr eng::Color3B kAttemptRed{200, 0, 0};

class PatternUnlockTest : public UnlockFixture {
  protected:
    CCLinkingLayer* enter() {
        layer_ = put(CCLinkingLayer::createPlaced());
        return layer_;
    }
    // Node index of a code (codes number the dots in reading order from the top-left).
    static int indexOf(int code) { return (2 - code / 3) * 3 + code % 3; }
    eng::Vec2 centre(int code) const {
        const int i = indexOf(code);
        const eng::Vec2 origin = layer_->getPosition();
        return {origin.x + static_cast<float>(i % 3) * kSpacing + kHalfDot,
                origin.y + static_cast<float>(i / 3) * kSpacing + kHalfDot};
    }
    // Down on the first dot, one move onto each further dot, up on the last.
    void draw(const std::vector<int>& codes) {
        down(centre(codes.front()));
        for (std::size_t k = 1; k < codes.size(); ++k) move(centre(codes[k]));
        up(centre(codes.back()));
    }
    // The calls an attempt through n new dots makes.
    static std::vector<std::string> attemptCalls(int dots, bool unlocks) {
        std::vector<std::string> calls(static_cast<std::size_t>(dots), FakeHost::voidCall("Vibrate"));
        calls.push_back(FakeHost::stringCall("getPasswordL"));
        if (unlocks) calls.push_back(FakeHost::voidCall("end"));
        return calls;
    }
    bool showsError() const {
        return layer_->getErrorSprite()->isVisible() && !layer_->getTopSprite()->isVisible();
    }

    CCLinkingLayer* layer_ = nullptr;
};

TEST_F(PatternUnlockTest, LayoutOfTheGrid) {
    enter();
    EXPECT_EQ(layer_->getPosition(), qmp(0.2f, 0.9f));
    EXPECT_EQ(layer_->getScale(), scale1080And1920R());
    EXPECT_EQ(layer_->getAnchorPoint(), eng::Vec2(0, 0));
    ASSERT_EQ(layer_->getNodes()->count(), 9u);
    // Reading order from the top-left: the bottom row (index 0-2) holds codes 6-8.
    const int codes[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    for (int i = 0; i < 9; ++i) {
        CCLinkNode* node = layer_->getNode(i);
        EXPECT_EQ(node->getCode(), codes[i]);
        EXPECT_EQ(node->getPosition(),
                  eng::Vec2(static_cast<float>(i % 3) * 253, static_cast<float>(i / 3) * 253));
        EXPECT_EQ(node->getContentSize(), eng::Size(143, 143));
        EXPECT_EQ(node->getCenterPoint(), centre(codes[i]));
    }
    EXPECT_EQ(layer_->getTopSprite()->getPosition(), eng::Vec2(319.2f, 722));
    EXPECT_TRUE(layer_->getTopSprite()->isVisible());
    EXPECT_FALSE(layer_->getErrorSprite()->isVisible());
    EXPECT_EQ(layer_->getSwitchButton()->getPosition(), eng::Vec2(76, -76));
    EXPECT_FALSE(layer_->getSwitchButton()->isVisible());
    EXPECT_EQ(host_->calls(), std::vector<std::string>{FakeHost::booleanCall("isNumberExists")});
}

TEST_F(PatternUnlockTest, DrawnPathsAgainstTheStoredPattern) {
    struct Case {
        const char* what;
        std::vector<int> path;  // codes the finger goes through, one event each
        const char* stored;
        int dots;  // dots entered
        bool unlocks;
    } cases[] = {
        {"top row", {0, 1, 2}, "012", 3, true},
        {"left column then bottom row", {0, 3, 6, 7, 8}, "03678", 5, true},
        {"jump over the middle dot adds it not", {0, 2}, "012", 2, false},
        {"the jump's own code", {0, 2}, "02", 2, true},
        {"through the middle dot adds it", {0, 1, 2}, "02", 3, false},
        {"a dot crossed again adds nothing", {0, 1, 0, 2}, "012", 3, true},
        {"a dot twice cannot be entered", {0, 1, 0, 2}, "0102", 3, false},
        {"too short", {0, 1}, "012", 2, false},
        {"longer than stored", {0, 1, 2, 5}, "012", 4, false},
        {"wrong order", {2, 1, 0}, "012", 3, false},
        {"wrong dots", {4, 8}, "012", 2, false},
        {"diagonal", {0, 4, 8}, "048", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->setString("getPasswordL", c.stored);
        enter();
        host_->clearCalls();
        draw(c.path);
        EXPECT_EQ(host_->calls(), attemptCalls(c.dots, c.unlocks));
        EXPECT_EQ(layer_->getEnteredLength(), 0u);
        EXPECT_EQ(layer_->getLineColor(), kAttemptRed);
        EXPECT_EQ(layer_->getCurrentLine()->m_start, eng::Vec2(0, 0));
        if (c.unlocks) {
            EXPECT_FALSE(showsError());
            EXPECT_EQ(layer_->getLines()->count(), 0u);
            for (int i = 0; i < 9; ++i) EXPECT_FALSE(layer_->getNode(i)->isSelected());
        } else {
            EXPECT_TRUE(showsError());
            // The finished segments stay, now red; the entered dots show the error picture.
            EXPECT_EQ(layer_->getLines()->count(), static_cast<std::size_t>(c.dots - 1));
            int wrong = 0;
            for (int i = 0; i < 9; ++i) {
                CCLinkNode* node = layer_->getNode(i);
                if (!node->isSelected()) continue;
                ++wrong;
                EXPECT_EQ(node->getTexture(), node->getErrorTexture());
            }
            EXPECT_EQ(wrong, c.dots);
        }
        parent_->removeAllChildren();
    }
    // Every local reference the host calls made was given back.
    EXPECT_EQ(host_->liveLocalRefs(), 0);
}

TEST_F(PatternUnlockTest, TheStoredPatternIsAskedForAtEachComparison) {
    host_->setString("getPasswordL", "012");
    enter();
    host_->setString("getPasswordL", "345");
    draw({0, 1, 2});
    EXPECT_EQ(host_->count("end"), 0u);
    draw({3, 4, 5});
    EXPECT_EQ(host_->count("end"), 1u);
    EXPECT_EQ(host_->count("getPasswordL"), 2u);
}

TEST_F(PatternUnlockTest, SegmentsJoinTheCentresAndTheBandFollowsTheFinger) {
    host_->setString("getPasswordL", "012");
    enter();
    down(centre(0));
    EXPECT_EQ(layer_->getCurrentLine()->m_start, centre(0));
    move(centre(1) + eng::Vec2(20, -20));
    move(centre(1) + eng::Vec2(120, 0));  // between the dots: the band follows
    ASSERT_EQ(layer_->getLines()->count(), 1u);
    auto* segment = static_cast<CLine*>(layer_->getLines()->objectAtIndex(0));
    EXPECT_EQ(segment->m_start, centre(0));
    EXPECT_EQ(segment->m_end, centre(1));
    EXPECT_EQ(layer_->getCurrentLine()->m_start, centre(1));
    EXPECT_EQ(layer_->getCurrentLine()->m_end, centre(1) + eng::Vec2(120, 0));
    EXPECT_EQ(layer_->getLineColor(), kDrawingWhite);
    // Out of the touch area (760 wide from the layer's left) the band stays at its last place.
    move(eng::Vec2(layer_->getPosition().x + 761, centre(1).y));
    EXPECT_EQ(layer_->getCurrentLine()->m_end, centre(1) + eng::Vec2(120, 0));
    up(centre(1));
}

TEST_F(PatternUnlockTest, WrongThenRetry) {
    host_->setString("getPasswordL", "036");
    enter();
    host_->clearCalls();
    draw({0, 1, 2});
    EXPECT_TRUE(showsError());
    // The next touch down clears the red lines and the dots, but the error picture stays.
    down(centre(0));
    EXPECT_EQ(layer_->getLines()->count(), 0u);
    EXPECT_EQ(layer_->getLineColor(), kDrawingWhite);
    for (int code : {1, 2}) EXPECT_FALSE(layer_->getNode(indexOf(code))->isSelected());
    EXPECT_EQ(layer_->getNode(indexOf(0))->getTexture(), layer_->getNode(indexOf(0))->getClickTexture());
    EXPECT_TRUE(showsError());
    move(centre(3));
    move(centre(6));
    up(centre(6));
    EXPECT_FALSE(showsError());
    std::vector<std::string> expected = attemptCalls(3, false);
    for (const auto& call : attemptCalls(3, true)) expected.push_back(call);
    EXPECT_EQ(host_->calls(), expected);
}

TEST_F(PatternUnlockTest, TouchesOutsideTheAreaAreDeclinedAndTapsBesideTheDotsCompareNothing) {
    host_->setString("getPasswordL", "0");
    enter();
    host_->clearCalls();
    const eng::Vec2 origin = layer_->getPosition();
    // The area: origin (0, −300), 760 × 1060 in the layer; its edges belong to it.
    down(origin + eng::Vec2(-1, 100));
    up(origin + eng::Vec2(-1, 100));
    down(origin + eng::Vec2(100, -301));
    up(origin + eng::Vec2(100, -301));
    EXPECT_TRUE(host_->calls().empty());
    // Inside, between dots: accepted, compares an empty code and is wrong.
    tap(origin + eng::Vec2(200, 200));
    tap(origin + eng::Vec2(760, 760));
    const std::vector<std::string> expected{FakeHost::stringCall("getPasswordL"),
                                            FakeHost::stringCall("getPasswordL")};
    EXPECT_EQ(host_->calls(), expected);
    EXPECT_TRUE(showsError());
}

TEST_F(PatternUnlockTest, EmptyOrMissingStoredPatternNeverUnlocks) {
    struct Case {
        const char* what;
        bool helperMissing;
        const char* stored;
        std::vector<int> path;  // empty: a tap beside the dots
    } cases[] = {
        {"empty pattern, tap beside the dots", false, "", {}},
        {"empty pattern, a path", false, "", {0, 1, 2}},
        {"no host method", true, "", {0, 1, 2}},
        {"no host method, the fallback text drawn", true, "", {}},
        {"stored text is the fallback itself", false, "...", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->setHelperMissing(c.helperMissing);
        host_->setString("getPasswordL", c.stored);
        enter();
        host_->clearCalls();
        testsupport::LogCapture log;
        if (c.path.empty()) {
            tap(layer_->getPosition() + eng::Vec2(200, 200));
        } else {
            draw(c.path);
        }
        EXPECT_EQ(host_->count("end"), 0u);
        EXPECT_TRUE(showsError());
        EXPECT_EQ(log.count("the host has no stored code"), 1u);
        parent_->removeAllChildren();
        host_->setHelperMissing(false);
    }
}

TEST_F(PatternUnlockTest, CancelledAttemptLeavesNothingForTheNext) {
    host_->setString("getPasswordL", "01");
    enter();
    host_->clearCalls();
    down(centre(0));
    cancel(centre(0));
    EXPECT_EQ(layer_->getEnteredLength(), 0u);
    EXPECT_FALSE(layer_->getNode(indexOf(0))->isSelected());
    EXPECT_EQ(layer_->getCurrentLine()->m_start, eng::Vec2(0, 0));
    // Dot 1 alone is not the stored "01", whatever the cancelled touch had entered.
    draw({1});
    EXPECT_EQ(host_->count("end"), 0u);
    EXPECT_TRUE(showsError());
    // A second finger going down mid-attempt starts the attempt afresh.
    down(centre(0), 0);
    down(centre(2), 1);
    move(centre(1), 1);
    up(centre(1), 1);
    EXPECT_EQ(host_->count("end"), 0u);
    up(centre(0), 0);
    draw({0, 1});
    EXPECT_EQ(host_->count("end"), 1u);
}

TEST_F(PatternUnlockTest, SwitchToThePinKeypad) {
    host_->setBoolean("isNumberExists", true);
    enter();
    CCQMClickSprite* button = layer_->getSwitchButton();
    ASSERT_TRUE(button->isVisible());
    const eng::Vec2 onButton =
        layer_->getPosition() + eng::Vec2(76, -76) +
        eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 4);
    eng::RefPtr<CCLinkingLayer> pattern = layer_;
    tap(onButton);
    EXPECT_TRUE(pattern->isSwitched());
    EXPECT_FALSE(pattern->isVisible());
    CCNumberLayer* pin = nullptr;
    for (eng::Node* child : parent_->getChildren())
        if (auto* p = dynamic_cast<CCNumberLayer*>(child)) pin = p;
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->getPosition(), qmp(1.0f, 0.8f));
    EXPECT_EQ(pin->getScale(), scale1080And1920R());
    // The keypad slides in for 0.2 s; the pattern layer declines touches and is gone after 1 s.
    stepSeconds(0.1);
    EXPECT_GT(pin->getPositionX(), qmp(0.2f, 0.8f).x);
    EXPECT_LT(pin->getPositionX(), qmp(1.0f, 0.8f).x);
    stepSeconds(0.1 + kFrame);
    EXPECT_EQ(pin->getPosition(), qmp(0.2f, 0.8f));
    // A touch on a dot of the hidden pattern is declined.
    eng::RefPtr<eng::Touch> onDot = eng::Touch::create(7);
    onDot->setTouchInfo(view(centre(4)), centre(4));
    EXPECT_FALSE(pattern->onTouchBegan(onDot.get()));
    stepSeconds(0.7);  // 0.93 s since the switch
    EXPECT_EQ(pattern->getParent(), parent_.get());
    stepSeconds(0.1);
    EXPECT_EQ(pattern->getParent(), nullptr);
}

TEST_F(PatternUnlockTest, WithoutAPinTheButtonPlaceIsAnyOtherTouch) {
    host_->setBoolean("isNumberExists", false);
    enter();
    ASSERT_FALSE(layer_->getSwitchButton()->isVisible());
    tap(layer_->getPosition() + eng::Vec2(206, -50));
    EXPECT_FALSE(layer_->isSwitched());
    EXPECT_TRUE(layer_->isVisible());
    EXPECT_EQ(parent_->getChildrenCount(), 1u);
}

TEST_F(PatternUnlockTest, LeavingAndEnteringAgainStartsAfresh) {
    host_->setString("getPasswordL", "4");
    enter();
    eng::RefPtr<CCLinkingLayer> keep = layer_;
    down(centre(0));
    parent_->removeChild(layer_);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher()->delegateCount(), 0u);
    up(centre(0));
    put(layer_);
    EXPECT_EQ(layer_->getChildrenCount(), 12u);  // 9 dots, 2 pictures, the switch button
    EXPECT_EQ(layer_->getEnteredLength(), 0u);
    draw({4});
    EXPECT_EQ(host_->count("end"), 1u);
}

}  // namespace
}  // namespace unlocktest
