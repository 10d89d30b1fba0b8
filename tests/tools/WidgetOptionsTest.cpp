// themecore --time and --battery: the clock of the lock screen shows the given moment, the
// battery state reaches the task manager, and bad values are usage errors naming the option.
#include "core/host/CTaskManager.h"
#include "engine/TimeOfDay.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ImageCompare.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Both options act on state that outlives a single run: the clock of eng::TimeOfDay and the shared
// task manager. The battery test below relies on this when it reads the manager after runRender
// has returned. Each test therefore has to hand that state back, or the next one would start with
// a fixed time or a leftover battery level.
class WidgetOptionsTest : public testing::Test {
  protected:
    // gtest also calls this after a failed ASSERT has left the test body early, so the reset needs
    // no care in the tests themselves.
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        CTaskManager::shareTaskManager()->reset();
    }
};

TEST_F(WidgetOptionsTest, BadValuesAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The three times fail at different stages: a space where the T belongs, a well-formed date
    // that February does not have, and an hour of 25.
    const Case cases[] = {
        {{"--time", "2026-12-23 07:05:00"}, "themecore: render --time: expected YYYY-MM-DDTHH:MM:SS"},
        {{"--time", "2026-02-30T07:05:00"}, "themecore: render --time: no such local time"},
        {{"--time", "2026-12-23T25:05:00"}, "themecore: render --time: a field is out of range"},
        {{"--battery", "full"}, "themecore: render --battery: expected a whole battery level"},
        {{"--battery", "57,maybe"}, "themecore: render --battery: expected LEVEL or LEVEL,charging"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // The bad option comes first and the options added after it are valid, so the value under
        // test is the one thing to complain about.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "1", "--size", "16x16", "--out",
                                 testsupport::outputPath("widget-options-bad"), "--quiet"});
        testing::internal::CaptureStderr();
        // A usage error exits with 2, while a theme that cannot be loaded exits with 1. EXPECT
        // rather than ASSERT, so that the capture below is ended before the next case starts its
        // own.
        EXPECT_EQ(themecore::runRender(args), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(WidgetOptionsTest, LockScreenClockShowsTheGivenTime) {
    const std::string out = testsupport::outputPath("widget-options-time");
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--lock-type", "0", "--time",
                                    "2026-12-21T07:05:00", "--frames", "1", "--size", "540x960", "--out", out,
                                    "--quiet"}),
              0);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(testsupport::readRgbaPng(out + "/frame_0000.png", rgba, width, height));
    ASSERT_EQ(width, 540);
    // The atlas cells (81 × 131 at 0.8 × 0.75) stand on the fractions (0.3, 0.3) from the top-left;
    // the digits fill the middle 72 % of a cell: the bar of the 7 (cell 1) is white, the hole of
    // the 0 (cell 0) is not.
    const float cellWidth = 81 * 0.6f, cellHeight = 131 * 0.6f;
    // The fraction point is the lower edge of the cell, hence the subtraction: 288 - 78.6 = 209.4.
    const float top = 0.3f * 960 - cellHeight;
    const int barX = static_cast<int>(0.3f * 540 + 1.5f * cellWidth);
    // The digit leaves 14 % of the cell free above it, (100 - 72) / 2, and 3 more pixels land
    // inside the bar: 209.4 + 11 + 3 gives row 223, with barX at 234.
    const int barY = static_cast<int>(top + 0.14f * cellHeight + 3);
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(rgba, width, barX, barY), {255, 255, 255, 255}, 24));
    const int holeX = static_cast<int>(0.3f * 540 + 0.5f * cellWidth);
    const int holeY = static_cast<int>(top + cellHeight / 2);
    // The tolerance is wider than for the bar because the check is negated: the hole, at (186,
    // 248), must be clearly away from white and not just slightly off it.
    EXPECT_FALSE(
        testsupport::near(testsupport::pixelAt(rgba, width, holeX, holeY), {255, 255, 255, 255}, 60));
}

// A theme's digital clock and hands show --time from frame 0 (not zeros and 12 o'clock until
// their first tick a second later), and shot draws exactly frame 0 of render.
TEST_F(WidgetOptionsTest, FrameZeroShowsTheGivenTimeOnDigitsAndHands) {
    const std::string theme = testsupport::fixturePath("cli/clock");
    const std::string out = testsupport::outputPath("widget-options-frame0");
    // Shared by both commands, since the images can only be equal at the same moment and size.
    const std::vector<std::string> common = {"--time", "2026-03-09T10:08:30", "--size", "200x200"};
    std::vector<std::string> render = {theme, "--frames", "1", "--out", out, "--quiet"};
    render.insert(render.end(), common.begin(), common.end());
    ASSERT_EQ(themecore::runRender(render), 0);
    std::vector<std::string> shot = {theme, "--out", out + "/shot.png"};
    shot.insert(shot.end(), common.begin(), common.end());
    ASSERT_EQ(themecore::runShot(shot), 0);

    std::vector<uint8_t> frame, still;
    int width = 0, height = 0;
    ASSERT_TRUE(testsupport::readRgbaPng(out + "/frame_0000.png", frame, width, height));
    ASSERT_EQ(width, 200);
    ASSERT_TRUE(testsupport::readRgbaPng(out + "/shot.png", still, width, height));
    // Compares every byte of the two decoded images, with no tolerance.
    EXPECT_EQ(still, frame) << "shot draws frame 0 of render";

    // Cells of 10 × 20 from (20, 20): the red of each tells its cell, 20 × (cell + 1).
    const std::string digits = "10:08";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The colon follows the ten digits in the atlas. "10:08" thus gives cells 1, 0, 10, 0, 8
        // and reds 40, 20, 220, 20, 180, sampled at the cell centres x = 25, 35, 45, 55, 65.
        const int cell = digits[i] == ':' ? 10 : digits[i] - '0';
        const testsupport::Rgba shown = testsupport::pixelAt(frame, width, 25 + 10 * static_cast<int>(i), 30);
        EXPECT_NEAR(shown[0], 20 * (cell + 1), 4) << "character " << i << " of " << digits;
        EXPECT_EQ(shown[1], 255);
    }
    // The hands turn about (100, 100): hour 300°, minute 48°, second 180°, clockwise from 12.
    const testsupport::Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // Image rows grow downwards, so the cosine is subtracted. For 300° at distance 30 this gives
    // (74, 85), up and to the left of the centre.
    const auto along = [&](int degrees, int distance) {
        const double radians = degrees * 3.14159265358979 / 180;
        return testsupport::pixelAt(frame, width,
                                    static_cast<int>(std::lround(100 + distance * std::sin(radians))),
                                    static_cast<int>(std::lround(100 - distance * std::cos(radians))));
    };
    // Each angle comes from the whole number of its own unit: 10 × 30, 8 × 6 and 30 × 6.
    for (int degrees : {300, 48, 180}) EXPECT_TRUE(testsupport::near(along(degrees, 30), white)) << degrees;
    EXPECT_TRUE(testsupport::near(along(0, 30), black)) << "no hand points to 12";
}

TEST_F(WidgetOptionsTest, BatteryStateReachesTheTaskManager) {
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--battery", "57,charging",
                                    "--frames", "1", "--size", "16x16", "--out",
                                    testsupport::outputPath("widget-options-battery"), "--quiet"}),
              0);
    EXPECT_EQ(CTaskManager::shareTaskManager()->getBattaryLevel(), 57);
    EXPECT_TRUE(CTaskManager::shareTaskManager()->isCharging());
    // The second run leaves out ",charging" and must clear the flag the first one set, so the
    // state is replaced and not merged.
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--battery", "5", "--frames",
                                    "1", "--size", "16x16", "--out",
                                    testsupport::outputPath("widget-options-battery"), "--quiet"}),
              0);
    EXPECT_EQ(CTaskManager::shareTaskManager()->getBattaryLevel(), 5);
    EXPECT_FALSE(CTaskManager::shareTaskManager()->isCharging());
}

}  // namespace
