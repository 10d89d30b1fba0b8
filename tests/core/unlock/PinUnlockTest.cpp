// The PIN keypad driven by scripted taps: key sequences against the host's stored PIN (right,
// wrong, delete, cancel, more presses than four, no PIN, no host method), the lock-out after a
// wrong PIN, the indicator, and lock type 2's pattern layer coming back after a right PIN.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/unlock/CCCancelNode.h"
#include "core/unlock/CCCodeHintNode.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/CCNumberNode.h"
#include "engine/nodes/Sprite.h"
#include "tests/core/unlock/UnlockFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace unlocktest {
namespace {

// The pitch from one key's left edge to the next and half a key's side, in the layer's own units.
// Keys of 200 at a pitch of 233 leave gaps of 33 between them.
constexpr float kKeySpacing = 233, kHalfKey = 100;

// Each test enters a fresh keypad, plays a script of taps and then reads two things: the calls the
// fake host recorded, and the layer's own state (digits held, lock, indicator). The helpers add
// layer offsets to the layer's position unscaled, so the touch points count on a layer scale of 1
// and an anchor at its lower left corner.
class PinUnlockTest : public UnlockFixture {
  protected:
    CCNumberLayer* enter() {
        layer_ = put(CCNumberLayer::createPlaced(qmp(0.2f, 0.8f)));
        return layer_;
    }
    // Where each key's picture sits in the layer, from the keypad table.
    static eng::Vec2 keyOrigin(int digit) {
        // The zero key is off the grid: it is in the middle column, but 243.2 below the bottom row
        // instead of 233.
        if (digit == 0) return {233, -243.2f};
        const int i = digit - 1;
        // Rows are counted from the bottom because y grows upwards, so 1-2-3 is the top row. Digit
        // 6 gives i = 5, column 2, row 2 - 1 = 1, which is (466, 233).
        return {static_cast<float>(i % 3) * kKeySpacing, static_cast<float>(2 - i / 3) * kKeySpacing};
    }
    eng::Vec2 keyCentre(int digit) const {
        return layer_->getPosition() + keyOrigin(digit) + eng::Vec2(kHalfKey, kHalfKey);
    }
    eng::Vec2 deleteCentre() const {
        // The size is read from the live key, so the layer must have been entered before this is
        // called.
        const eng::Size size = layer_->getDeleteKey()->getContentSize();
        return layer_->getPosition() + eng::Vec2(491.4f, -182.4f) +
               eng::Vec2(size.width / 2, size.height / 2);
    }
    // Words of a script: a digit taps its key, "d" the delete key, "x" a spot inside the area
    // beside every key, "cN" presses key N and has the touch cancelled, "w" waits 0.8 s.
    void play(const std::string& script) {
        std::istringstream words(script);
        std::string word;
        while (words >> word) {
            if (word == "d") {
                tap(deleteCentre());
            } else if (word == "x") {
                // 216 lies in the gap between 200 and 233 on both axes, so the spot is beside keys
                // 4, 5, 7 and 8 at once.
                tap(layer_->getPosition() + eng::Vec2(216, 216));
            } else if (word == "w") {
                // Longer than the 0.7 s for which touches are declined after a wrong PIN.
                stepSeconds(0.8);
            } else if (word[0] == 'c') {
                // The press itself counts as a key press and vibrates; the cancel then takes the
                // place of the release.
                down(keyCentre(word[1] - '0'));
                cancel(keyCentre(word[1] - '0'));
            } else {
                tap(keyCentre(word[0] - '0'));
            }
        }
    }
    // The host calls as letters: V vibrate, S the stored PIN asked for, E end, B isNumberExists.
    std::string letters() const {
        std::string out;
        for (const auto& call : host_->calls()) {
            if (call == FakeHost::voidCall("Vibrate"))
                out += 'V';
            else if (call == FakeHost::stringCall("getPasswordN"))
                out += 'S';
            else if (call == FakeHost::voidCall("end"))
                out += 'E';
            else if (call == FakeHost::booleanCall("isNumberExists"))
                out += 'B';
            else
                out += "[" + call + "]";
        }
        return out;
    }

    // A plain pointer to the keypad entered last. A test that reads the layer after it has left
    // the stage has to hold a RefPtr of its own.
    CCNumberLayer* layer_ = nullptr;
};

TEST_F(PinUnlockTest, LayoutOfTheKeypad) {
    enter();
    EXPECT_EQ(layer_->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(layer_->getScale(), scale1080And1920R());
    ASSERT_EQ(layer_->getKeys()->count(), 10u);
    // Keys are stored in the order they are read on the pad, with zero last, not at the index of
    // their digit.
    const int order[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    for (int k = 0; k < 10; ++k) {
        auto* key = static_cast<CCNumberNode*>(layer_->getKeys()->objectAtIndex(static_cast<std::size_t>(k)));
        EXPECT_EQ(key->getCode(), order[k]);
        EXPECT_EQ(key->getPosition(), keyOrigin(order[k])) << order[k];
    }
    EXPECT_EQ(layer_->getDeleteKey()->getPosition(), eng::Vec2(491.4f, -182.4f));
    EXPECT_EQ(layer_->getHintSprite()->getPosition(), eng::Vec2(322, 728));
    EXPECT_EQ(layer_->getCodeHint()->getPosition(), eng::Vec2(322, 805));
    // Entering the keypad asks the host nothing; the stored PIN is fetched when there is something
    // to compare.
    EXPECT_TRUE(host_->calls().empty());
}

// Each row gives the exact call string. In "1 2 d 3 4 5" the delete vibrates like the five digits,
// hence six V, and the code left is 1345. In "1 2 3 c4 4" the cancelled press vibrates but empties
// the code, so the last 4 is a lone digit and no S follows. A delete with nothing entered gives no
// V.
TEST_F(PinUnlockTest, KeySequencesAgainstTheStoredPin) {
    struct Case {
        const char* what;
        const char* stored;
        bool numberExists;
        bool helperMissing;
        const char* script;
        const char* calls;
        bool unlocks;
    } cases[] = {
        {"right PIN", "1234", true, false, "1 2 3 4", "VVVVSE", true},
        {"wrong fourth digit", "1234", true, false, "1 2 3 5", "VVVVS", false},
        {"three digits are never compared", "123", true, false, "1 2 3", "VVV", false},
        {"zero key", "9050", true, false, "9 0 5 0", "VVVVSE", true},
        {"delete then go on", "1345", true, false, "1 2 d 3 4 5", "VVVVVVSE", true},
        {"delete removes only the last digit", "1243", true, false, "1 2 3 d 4 3", "VVVVVVSE", true},
        {"delete with nothing entered", "1234", true, false, "d d 1 2 3 4", "VVVVSE", true},
        {"a tap beside the keys", "1234", true, false, "1 x 2 3 4", "VVVVSE", true},
        {"five-digit PIN cannot be tapped", "12345", true, false, "1 2 3 4 w 5", "VVVVSV", false},
        {"taps during the lock-out are declined", "1234", true, false, "1 2 3 5 1 2 3 4", "VVVVS", false},
        {"after the lock-out", "1234", true, false, "1 2 3 5 w 1 2 3 4", "VVVVSVVVVSE", true},
        {"cancelled press drops the digits", "1234", true, false, "1 2 3 c4 4", "VVVVV", false},
        {"after a cancel the whole PIN", "1234", true, false, "1 2 c3 1 2 3 4", "VVVVVVVSE", true},
        {"no PIN set", "", false, false, "1 2 3 4", "VVVVS", false},
        {"no PIN set, nothing typed that matters", "", false, false, "x x x x", "", false},
        {"no host method", "1234", true, true, "1 2 3 4", "", false},
        {"the fallback text as stored PIN", "...", true, false, "1 2 3 4", "VVVVS", false},
        {"a stored text longer than any entry", "12341234123412341234", true, false, "1 2 3 4", "VVVVS",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->setString("getPasswordN", c.stored);
        host_->setBoolean("isNumberExists", c.numberExists);
        host_->setHelperMissing(c.helperMissing);
        enter();
        // Drops whatever was recorded up to here, so the string starts with the script's first
        // touch.
        host_->clearCalls();
        testsupport::LogCapture log;
        play(c.script);
        EXPECT_EQ(letters(), c.calls);
        // Exactly one "end" counts as unlocking; a second one would fail the row as well.
        EXPECT_EQ(host_->count("end") == 1, c.unlocks);
        const bool storedUsable =
            std::string(c.stored) != "" && std::string(c.stored) != "..." && !c.helperMissing;
        // With the host method missing no call is recorded, so an S can't show that a comparison
        // took place; those rows are taken as compared. The row that taps beside the keys four
        // times has no S and skips the log check.
        const bool compared = std::string(c.calls).find('S') != std::string::npos || c.helperMissing;
        if (!storedUsable && compared) {
            EXPECT_EQ(log.count("the host has no stored code"), 1u);
        }
        if (c.unlocks) {
            EXPECT_EQ(layer_->getCodeLen(), 0);
        }
        parent_->removeAllChildren();
        // Lets more than the 0.7 s lock-out pass, so that the timing of one row does not reach
        // into the next.
        stepSeconds(0.8);
        host_->setHelperMissing(false);
    }
    // The host calls of all the rows together must have given back their local references.
    EXPECT_EQ(host_->liveLocalRefs(), 0);
}

TEST_F(PinUnlockTest, TheStoredPinIsAskedForOnlyWhenFourDigitsAreThere) {
    host_->setString("getPasswordN", "1111");
    enter();
    host_->clearCalls();
    play("2 2 2");
    EXPECT_EQ(host_->count("getPasswordN"), 0u);
    // The stored PIN changes after three digits. A layer that had fetched 1111 earlier would find
    // 2222 wrong, so the E below proves the fetch comes with the fourth digit.
    host_->setString("getPasswordN", "2222");
    play("2");
    EXPECT_EQ(letters(), "VVVVSE");
}

TEST_F(PinUnlockTest, MorePressesThanFourAtOnceNeverMatchAFourDigitPin) {
    host_->setString("getPasswordN", "1234");
    enter();
    host_->clearCalls();
    // Five fingers down on 1, 2, 3, 4, 5 before any is released: five digits are compared.
    for (int digit = 1; digit <= 5; ++digit) down(keyCentre(digit), digit);
    EXPECT_EQ(layer_->getCodeLen(), 5);
    for (int digit = 1; digit <= 5; ++digit) up(keyCentre(digit), digit);
    EXPECT_EQ(host_->count("end"), 0u);
    // Five releases lead to one comparison: the code is empty and the keypad locked afterwards, so
    // the other releases find nothing to compare.
    EXPECT_EQ(host_->count("getPasswordN"), 1u);
    EXPECT_EQ(layer_->getCodeLen(), 0);
    EXPECT_TRUE(layer_->isLocked());
    // Nine fingers: eight digits are held, the ninth adds none.
    stepSeconds(0.8);
    for (int digit = 1; digit <= 9; ++digit) down(keyCentre(digit), digit);
    EXPECT_EQ(layer_->getCodeLen(), 8);
    for (int digit = 1; digit <= 9; ++digit) up(keyCentre(digit), digit);
    EXPECT_EQ(host_->count("end"), 0u);
}

// Follows the picture through entry, delete and a wrong PIN, then steps the clock past the end of
// the shake and past the end of the lock-out, which come at different times.
TEST_F(PinUnlockTest, IndicatorFollowsTheDigitsAndShakesAfterAWrongPin) {
    host_->setString("getPasswordN", "1234");
    enter();
    CCCodeHintNode* hint = layer_->getCodeHint();
    const eng::Vec2 home = hint->getPosition();
    for (int n = 1; n <= 3; ++n) {
        play(std::to_string(n));
        EXPECT_EQ(hint->getTexture(), hint->getCodeTexture(n));
    }
    play("d");
    EXPECT_EQ(hint->getTexture(), hint->getCodeTexture(2));
    // After the delete the code is 12, so these keys make 1239. The indicator still shows four
    // digits although the code itself is already empty.
    play("3 9");
    EXPECT_EQ(hint->getTexture(), hint->getCodeTexture(4));
    // Wrong: the code is cleared at once; the shake moves the indicator for 0.6 s, ends where
    // it began showing no digits; touches are declined for 0.7 s from the release.
    EXPECT_EQ(layer_->getCodeLen(), 0);
    EXPECT_TRUE(layer_->isLocked());
    stepSeconds(0.1);
    EXPECT_EQ(hint->getPosition(), home + eng::Vec2(-30, 0));
    // Brings the total to 0.6 s plus one frame: past the shake, but short of the 0.7 s lock-out,
    // so the layer is still locked below.
    stepSeconds(0.5 + kFrame);
    EXPECT_EQ(hint->getPosition(), home);
    EXPECT_EQ(hint->getTexture(), hint->getCodeTexture(0));
    EXPECT_TRUE(layer_->isLocked());
    host_->clearCalls();
    play("1");
    EXPECT_TRUE(host_->calls().empty());
    // Now 0.7 s plus one frame since the release, and the same key that was just declined is
    // accepted.
    stepSeconds(0.1);
    EXPECT_FALSE(layer_->isLocked());
    play("1");
    EXPECT_EQ(host_->count("Vibrate"), 1u);
}

// One digit is too few for a comparison, so the key's reset here comes from the release alone and
// not from a cleared code.
TEST_F(PinUnlockTest, KeysLightWhilePressedAndResetAtRelease) {
    host_->setString("getPasswordN", "1234");
    enter();
    CCNumberNode* five = layer_->getKeyForDigit(5);
    down(keyCentre(5));
    EXPECT_TRUE(five->isSelected());
    EXPECT_EQ(five->getTexture(), five->getClickTexture());
    up(keyCentre(5));
    EXPECT_FALSE(five->isSelected());
    EXPECT_EQ(five->getTexture(), five->getNormalTexture());
}

TEST_F(PinUnlockTest, LockTypeTwoPutsAFreshPatternLayerBackBeforeUnlocking) {
    // A static value, read by the keypad when the PIN is right, so it has to be set before the
    // script is played.
    COrinSence::s_IntLockType = 2;
    host_->setString("getPasswordN", "2580");
    host_->setBoolean("isNumberExists", true);
    enter();
    // The right PIN takes the keypad off the stage; without this reference the getParent() check
    // could read a freed layer.
    eng::RefPtr<CCNumberLayer> pin = layer_;
    host_->clearCalls();
    play("2 5 8 0");
    EXPECT_EQ(pin->getParent(), nullptr);
    // One child means the pattern layer has replaced the keypad and does not lie on top of it.
    ASSERT_EQ(parent_->getChildrenCount(), 1u);
    auto* pattern = dynamic_cast<CCLinkingLayer*>(parent_->getChildren().front());
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->getPosition(), qmp(0.2f, 0.9f));
    EXPECT_EQ(pattern->getScale(), scale1080And1920R());
    // The new pattern layer entered the stage (and asked for the PIN) before "end".
    EXPECT_EQ(letters(), "VVVVSBE");
}

// The counterpart to lock type 2: there is no B between S and E because no pattern layer enters,
// and the keypad stays the parent's one child.
TEST_F(PinUnlockTest, LockTypeThreeKeepsTheKeypad) {
    COrinSence::s_IntLockType = 3;
    host_->setString("getPasswordN", "2580");
    enter();
    host_->clearCalls();
    play("2 5 8 0");
    EXPECT_EQ(letters(), "VVVVSE");
    EXPECT_EQ(layer_->getParent(), parent_.get());
    EXPECT_EQ(parent_->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace unlocktest
