// What the log sees of a pattern and a PIN unlock: every line written from the moment the
// control enters the stage until the host is asked to unlock, wrong attempts included, is
// searched for the digits of the codes. None may appear, not even one.
#include "core/services/Layout.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "tests/core/unlock/UnlockFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace unlocktest {
namespace {

class LogSecrecyTest : public UnlockFixture {
  protected:
    static void expectNoDigitOf(const testsupport::LogCapture& log, const std::string& code) {
        ASSERT_FALSE(log.lines().empty());
        for (const auto& line : log.lines()) {
            const std::string text = line.tag + ": " + line.message;
            EXPECT_EQ(text.find_first_of(code), std::string::npos) << text;
        }
    }
};

TEST_F(LogSecrecyTest, PatternUnlock) {
    const std::string stored = "8420";
    host_->setString("getPasswordL", stored);
    host_->setBoolean("isNumberExists", true);
    testsupport::LogCapture log;
    CCLinkingLayer* layer = put(CCLinkingLayer::createPlaced());
    // Dot centres by code: the bottom row (codes 6-8) is the layer's row 0.
    auto centre = [&](int code) {
        const int i = (2 - code / 3) * 3 + code % 3;
        return layer->getPosition() +
               eng::Vec2(static_cast<float>(i % 3) * 253 + 71.5f, static_cast<float>(i / 3) * 253 + 71.5f);
    };
    // A wrong attempt with the right dots in another order, a cancelled one, then the right one.
    for (const std::string& path : {std::string("0248"), std::string("84"), stored}) {
        down(centre(path[0] - '0'));
        for (std::size_t k = 1; k < path.size(); ++k) move(centre(path[k] - '0'));
        if (path.size() == 2) {
            cancel(centre(path.back() - '0'));
        } else {
            up(centre(path.back() - '0'));
        }
    }
    ASSERT_EQ(host_->count("end"), 1u);
    expectNoDigitOf(log, stored);
}

TEST_F(LogSecrecyTest, PinUnlock) {
    const std::string stored = "7391";
    host_->setString("getPasswordN", stored);
    testsupport::LogCapture log;
    CCNumberLayer* layer = put(CCNumberLayer::createPlaced(qmp(0.2f, 0.8f)));
    auto centre = [&](int digit) {
        const int i = digit - 1;
        const eng::Vec2 origin =
            digit == 0 ? eng::Vec2(233, -243.2f)
                       : eng::Vec2(static_cast<float>(i % 3) * 233, static_cast<float>(2 - i / 3) * 233);
        return layer->getPosition() + origin + eng::Vec2(100, 100);
    };
    for (const std::string& entry : {std::string("1397"), std::string("w"), stored}) {
        if (entry == "w") {
            stepSeconds(0.8);
            continue;
        }
        for (char digit : entry) {
            down(centre(digit - '0'));
            up(centre(digit - '0'));
        }
    }
    ASSERT_EQ(host_->count("end"), 1u);
    expectNoDigitOf(log, stored);
}

}  // namespace
}  // namespace unlocktest
