// The battery gauge following the task manager's "BatteryChange" state: the frame of each
// level, the grid cut row by row, the charging loop and the redraw when charging ends.
#include "core/host/CTaskManager.h"
#include "core/widgets/QMBattery.h"
#include "engine/base/Array.h"
#include "engine/base/Value.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "tests/core/widgets/WidgetFixture.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kCell = 4;  // the fixture grids have 4 × 4 cells

class BatteryTest : public testsupport::WidgetFixture {
  protected:
    void TearDown() override {
        // The task manager is shared by the whole process and keeps the last report. Without the
        // reset, the test of a gauge before any report could start from another test's level.
        CTaskManager::shareTaskManager()->reset();
        WidgetFixture::TearDown();
    }

    // Both values travel as strings, the level first. The report only changes the task manager's
    // state; a gauge shows it at its next poll, so tests must step time before looking.
    static void report(const std::string& level, const std::string& charging) {
        eng::Array* params = eng::Array::create();
        params->addObject(eng::String::create(level));
        params->addObject(eng::String::create(charging));
        CTaskManager::shareTaskManager()->dealWithCommandEvent(eng::String::create("BatteryChange"), params);
    }

    QMBattery* gauge(const char* picture, int col, int row, int duration = 100) {
        QMBattery* battery = QMBattery::create(testsupport::fixturePath(std::string("widgets/") + picture),
                                               40, 40, col, row, duration);
        scene_->addChild(battery);
        return battery;
    }

    // The cell the picture shows, counted row by row.
    static int shownCell(const QMBattery& battery, int col) {
        // Turns the texture rectangle's origin back into a frame number: with 3 columns, an origin
        // of (4, 4) is row 1, column 1, so cell 1 * 3 + 1 = 4.
        const eng::Rect& rect = battery.getPicture()->getTextureRect();
        return static_cast<int>(rect.origin.y / kCell) * col + static_cast<int>(rect.origin.x / kCell);
    }
};

TEST_F(BatteryTest, FramesAreCutRowByRowAndTheFirstIsShownAtTheTopLeft) {
    report("0", "false");  // the level of the first frame
    QMBattery* battery = gauge("battery_3x2.png", 3, 2);
    ASSERT_NE(battery->getPicture(), nullptr);
    ASSERT_EQ(battery->getFrames()->count(), 6u);
    for (int k = 0; k < 6; ++k) {
        auto* frame = static_cast<eng::AnimationFrame*>(
            battery->getFrames()->objectAtIndex(static_cast<std::size_t>(k)));
        EXPECT_EQ(
            frame->getSpriteFrame()->getRect(),
            (eng::Rect{static_cast<float>(k % 3) * kCell, static_cast<float>(k / 3) * kCell, kCell, kCell}));
        EXPECT_FLOAT_EQ(frame->getDelayUnits(), 100);
    }
    EXPECT_EQ(battery->getPicture()->getAnchorPoint(), (eng::Vec2{0, 1}));
    EXPECT_EQ(shownCell(*battery, 3), 0);
    EXPECT_EQ(battery->getShownFrame(), 0);
    EXPECT_FALSE(battery->isChargingShown());
}

TEST_F(BatteryTest, EachLevelShowsItsFrame) {
    struct Case {
        const char* level;
        int fiveFrames;
    };
    // Five frames split the range into steps of 20, so 19 is still frame 0 and 20 is frame 1.
    // Levels of 100 and more stay on the last frame, and negative ones on the first.
    const Case cases[] = {{"0", 0},  {"5", 0},   {"19", 0},  {"20", 1},  {"39", 1},
                          {"40", 2}, {"57", 2},  {"60", 3},  {"79", 3},  {"80", 4},
                          {"99", 4}, {"100", 4}, {"101", 4}, {"250", 4}, {"-3", 0}};
    QMBattery* five = gauge("battery_5x1.png", 5, 1);
    QMBattery* one = gauge("battery_1x1.png", 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        report(c.level, "false");
        // The gauge polls once a second; the extra frame makes sure that the poll has fallen
        // within the step.
        stepSeconds(1.0 + kFrame);
        EXPECT_EQ(shownCell(*five, 5), c.fiveFrames);
        EXPECT_EQ(five->getShownFrame(), c.fiveFrames);
        EXPECT_EQ(shownCell(*one, 1), 0);
    }
}

TEST_F(BatteryTest, BeforeAnyReportTheFullFrameShowsFromTheStart) {
    QMBattery* battery = gauge("battery_5x1.png", 5, 1);
    EXPECT_EQ(shownCell(*battery, 5), 4);
    stepSeconds(1.0 + kFrame);
    EXPECT_EQ(shownCell(*battery, 5), 4);
}

// A level reported before the scene is built shows at once, not from the first poll on.
TEST_F(BatteryTest, TheLevelKnownAtEntryShowsInTheFirstFrame) {
    report("57", "false");
    QMBattery* battery = gauge("battery_5x1.png", 5, 1);
    EXPECT_EQ(shownCell(*battery, 5), 2);
    EXPECT_EQ(battery->getShownFrame(), 2);
}

TEST_F(BatteryTest, ChargingLoopsOverAllFramesAndItsEndRedrawsTheLevel) {
    // Reported before the gauge exists: the state waits in the task manager for the first poll.
    report("57", "false");
    QMBattery* battery = gauge("battery_5x1.png", 5, 1, 100);
    stepSeconds(1.0 + kFrame);
    EXPECT_EQ(shownCell(*battery, 5), 2);

    report("57", "true");
    stepSeconds(1.0);  // the poll starts the loop from its first frame
    ASSERT_TRUE(battery->isChargingShown());
    EXPECT_EQ(shownCell(*battery, 5), 0);
    // 100 ms a frame: frames 0 … 4, then round again.
    for (int expected : {1, 2, 3, 4, 0, 1}) {
        stepSeconds(0.1);
        EXPECT_EQ(shownCell(*battery, 5), expected);
    }
    EXPECT_EQ(battery->getShownFrame(), 2);  // the level frame is not touched while charging

    // The loop stands on another frame when the poll sees the end; the level's frame is set again.
    report("57", "0");
    // The loop has run for 0.6 s, so the next poll comes about 0.4 s from here and the second step
    // carries the test well past it.
    stepSeconds(0.4);
    stepSeconds(0.5);
    EXPECT_FALSE(battery->isChargingShown());
    EXPECT_EQ(battery->getShownFrame(), 2);
    // The level frame was 2 all along, so a redraw made only when that number changes would miss
    // this. A loop left running would be back at cell 0 by now, 1.5 s being three rounds of 0.5 s.
    EXPECT_EQ(shownCell(*battery, 5), 2);
    EXPECT_EQ(battery->getPicture()->numberOfRunningActions(), 0u);
    const int cell = shownCell(*battery, 5);
    // Another poll passes with the state unchanged, and the picture must stay put.
    stepSeconds(1.0);
    EXPECT_EQ(shownCell(*battery, 5), cell);
}

TEST_F(BatteryTest, ChargingOnAndOffWithinOnePollIsNotSeen) {
    QMBattery* battery = gauge("battery_5x1.png", 5, 1);
    stepSeconds(1.0 + kFrame);
    report("30", "true");
    stepSeconds(0.5);
    report("30", "false");
    // 1.1 s after the first poll, so the second has run. It finds charging already off and moves
    // the gauge from the full frame 4 to frame 1 for level 30, which proves that it did poll.
    stepSeconds(0.6);
    EXPECT_FALSE(battery->isChargingShown());
    EXPECT_EQ(shownCell(*battery, 5), 1);
}

TEST_F(BatteryTest, MissingPictureOrEmptyGridLeavesAnEmptyWidgetThatPollsNothing) {
    // A failed picture still yields a widget, not null, so callers can add it to the scene as
    // usual; it just has no picture and no children.
    QMBattery* missing = gauge("no_such_battery.png", 5, 1);
    QMBattery* empty = gauge("battery_5x1.png", 0, 1);
    for (QMBattery* battery : {missing, empty}) {
        ASSERT_NE(battery, nullptr);
        EXPECT_EQ(battery->getPicture(), nullptr);
        EXPECT_EQ(battery->getChildrenCount(), 0u);
    }
    report("57", "true");
    // Long enough for two polls, either of which would have started the charging loop in a working
    // gauge.
    stepSeconds(2.0);
    EXPECT_FALSE(missing->isChargingShown());
    EXPECT_FALSE(empty->isChargingShown());
}

}  // namespace
