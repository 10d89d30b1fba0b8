// themecore --time and --battery: the clock of the lock screen shows the given moment, the
// battery state reaches the task manager, and bad values are usage errors naming the option.
#include "core/host/CTaskManager.h"
#include "engine/platform/TimeOfDay.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ImageCompare.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The clock and the task manager are shared by the whole process and keep what a run has set.
// TearDown puts both back after each test, also when an ASSERT has ended it early, so a fixed time
// or battery level doesn't leak into later tests.
class WidgetOptionsTest : public testing::Test {
  protected:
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
    // The three times fail in different ways: a space where the T belongs, a well-formed date that
    // no calendar has (30 February), and an hour beyond the range.
    const Case cases[] = {
        {{"--time", "2026-12-23 07:05:00"}, "themecore: render --time: expected YYYY-MM-DDTHH:MM:SS"},
        {{"--time", "2026-02-30T07:05:00"}, "themecore: render --time: no such local time"},
        {{"--time", "2026-12-23T25:05:00"}, "themecore: render --time: a field is out of range"},
        {{"--battery", "full"}, "themecore: render --battery: expected a whole battery level"},
        {{"--battery", "57,maybe"}, "themecore: render --battery: expected LEVEL or LEVEL,charging"},
    };
    for (const Case& c : cases) {
        // The trace shows the option's value, so each case needs at least two arguments.
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        // The rest of the command line is valid, which leaves the option under test as the one
        // reason for status 2.
        args.insert(args.end(), {"--frames", "1", "--size", "16x16", "--out",
                                 testsupport::outputPath("widget-options-bad"), "--quiet"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(themecore::runRender(args), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(WidgetOptionsTest, LockScreenClockShowsTheGivenTime) {
    const std::string out = testsupport::outputPath("widget-options-time");
    // At 07:05 the first two cells show 0 and 7, the digits probed below.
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
    // The cells are 48.6 × 78.6 pixels and end at 0.3 of the height, so their top is 288 - 78.6 =
    // 209.4.
    const float top = 0.3f * 960 - cellHeight;
    // One and a half cells from the left edge is the middle of the second cell: 162 + 72.9, cut to
    // 234.
    const int barX = static_cast<int>(0.3f * 540 + 1.5f * cellWidth);
    // The digit leaves 14 % of the cell free above it, half of the remaining 28 %. Three more
    // pixels land inside the bar: 209.4 + 11.0 + 3, cut to 223.
    const int barY = static_cast<int>(top + 0.14f * cellHeight + 3);
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(rgba, width, barX, barY), {255, 255, 255, 255}, 24));
    const int holeX = static_cast<int>(0.3f * 540 + 0.5f * cellWidth);
    // The middle of the first cell, at (186, 248), lies inside the ring of the 0.
    const int holeY = static_cast<int>(top + cellHeight / 2);
    // As the check is negated, the larger tolerance makes it stricter: the pixel must be clearly
    // off white, not just outside the 24 allowed for the bar.
    EXPECT_FALSE(
        testsupport::near(testsupport::pixelAt(rgba, width, holeX, holeY), {255, 255, 255, 255}, 60));
}

TEST_F(WidgetOptionsTest, BatteryStateReachesTheTaskManager) {
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--battery", "57,charging",
                                    "--frames", "1", "--size", "16x16", "--out",
                                    testsupport::outputPath("widget-options-battery"), "--quiet"}),
              0);
    // The values are read after the run has returned, so this relies on the command leaving the
    // shared task manager as it set it.
    EXPECT_EQ(CTaskManager::shareTaskManager()->getBattaryLevel(), 57);
    EXPECT_TRUE(CTaskManager::shareTaskManager()->isCharging());
    // No reset happens between the two runs, so a level without ",charging" has to clear the
    // charging state left by the first.
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--battery", "5", "--frames",
                                    "1", "--size", "16x16", "--out",
                                    testsupport::outputPath("widget-options-battery"), "--quiet"}),
              0);
    EXPECT_EQ(CTaskManager::shareTaskManager()->getBattaryLevel(), 5);
    EXPECT_FALSE(CTaskManager::shareTaskManager()->isCharging());
}

}  // namespace
