// The clock and date widgets against pinned local times: the texts, the digits the atlases
// draw, the hand angles, the refresh period of each widget and the dialog requests of taps.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/widgets/HourHand.h"
#include "core/widgets/MinuteHand.h"
#include "core/widgets/QMClock.h"
#include "core/widgets/QMDate.h"
#include "core/widgets/QMNewClock.h"
#include "core/widgets/QMNewDate.h"
#include "core/widgets/QMWeather.h"
#include "core/widgets/SecondHand.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/core/widgets/WidgetFixture.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Pins the local time, builds clock, date, hand and weather widgets and compares their texts,
// atlas quads, angles and host calls with tables worked out by hand. The pinned time comes first,
// because the widgets read it while being built or on entering the scene. Stepping seconds then
// moves that time on together with the widget timers, so a changed text shows that a tick has
// happened. Widgets that make their children on entry have to be added to scene_ before their
// atlas or label is read. Tap tests compare the list from calls() as a whole, so an extra request
// fails as surely as a lost one.
class ClockWidgetsTest : public testsupport::WidgetFixture {};

// Exact texts that calls() holds after a dialog request: taps on the date band give the first,
// taps on the weather text the second.
constexpr const char* kVantorDialog = "co/quelm/vantor/ui/ActLockScreen.openDialog";
constexpr const char* kLockScreenDialog = "com/wq/lockscreen/ActLockScreen.openDialog";

// One text serves both clocks: 24 hours, two digits each for hour and minute. Seconds are dropped,
// not rounded, so 09:59:59 reads 09:59.
struct TimeCase {
    const char* moment;
    const char* text;
};

constexpr TimeCase kTimes[] = {
    {"2026-12-23T00:00:00", "00:00"}, {"2026-12-23T07:05:00", "07:05"}, {"2026-12-23T09:59:59", "09:59"},
    {"2026-12-23T10:09:00", "10:09"}, {"2026-12-23T23:40:00", "23:40"}, {"2026-12-23T09:05:00", "09:05"},
    {"2026-12-23T10:00:00", "10:00"}, {"2026-12-23T23:59:00", "23:59"},
};

// The cell a character of a digit atlas is drawn from, read back from the quad's left u.
int cellOfQuad(const eng::LabelAtlas& atlas, std::size_t index) {
    // The quad stores u as a fraction of the texture width, so it is scaled back to pixels and
    // divided by the cell width: with 81-pixel cells in an 891-pixel texture, u = 567/891 gives
    // cell 7. Rounding matters, since a float result just under 7 would be truncated to 6.
    const float textureWidth = atlas.getTexture()->getContentSize().width;
    return static_cast<int>(std::lround(atlas.getQuads()[index].bl.u * textureWidth / atlas.getItemWidth()));
}

void expectAtlasDraws(const eng::LabelAtlas& atlas, const std::string& text) {
    // One quad per character is required before the loop indexes the quads. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(atlas.getQuads().size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cell is the character's distance from the atlas's start character. With '.' (46) as
        // start, '0' (48) is cell 2 and ':' (58) is cell 12, the last of 13.
        EXPECT_EQ(cellOfQuad(atlas, i), text[i] - static_cast<int>(atlas.getStartCharacter()))
            << "character " << i << " of " << text;
        // Characters stand side by side without gaps: the left edge of character i is i cell
        // widths from the start.
        EXPECT_FLOAT_EQ(atlas.getQuads()[i].bl.x, static_cast<float>(i) * atlas.getItemWidth());
    }
}

TEST_F(ClockWidgetsTest, TimeTextsAndTheDigitsOfBothAtlases) {
    for (const TimeCase& c : kTimes) {
        SCOPED_TRACE(c.moment);
        pinTime(c.moment);
        QMClock* clock = QMClock::create();
        ASSERT_NE(clock->getAtlas(), nullptr);
        EXPECT_EQ(clock->getCurrentTime()->getString(), c.text);
        EXPECT_EQ(clock->getAtlas()->getString(), c.text);
        EXPECT_EQ(clock->getAtlas()->getItemWidth(), 81);
        EXPECT_EQ(clock->getAtlas()->getItemHeight(), 131);
        EXPECT_FLOAT_EQ(clock->getAtlas()->getTexture()->getContentSize().width, 81 * 11);
        expectAtlasDraws(*clock->getAtlas(), c.text);
        EXPECT_EQ(clock->getContentSize(), (eng::Size{85, 90}));

        QMNewClock* small = QMNewClock::create();
        // This clock makes its atlas on entering the scene, so it must be added before getAtlas()
        // is read; the QMClock above has its atlas straight from create().
        scene_->addChild(small);
        ASSERT_NE(small->getAtlas(), nullptr);
        EXPECT_EQ(small->getAtlas()->getString(), c.text);
        EXPECT_EQ(small->getAtlas()->getStartCharacter(), static_cast<unsigned>('.'));
        EXPECT_FLOAT_EQ(small->getAtlas()->getTexture()->getContentSize().width, 12 * 13);
        expectAtlasDraws(*small->getAtlas(), c.text);
        // Taken off again so that the clocks of earlier rounds do not pile up in the scene.
        small->removeFromParent();
    }
}

TEST_F(ClockWidgetsTest, ResourceClockShowsTheTimeOfItsBuild) {
    pinTime("2026-12-23T07:05:59");
    QMClock* clock = QMClock::create("nums_font.png", 891, 131);
    ASSERT_NE(clock->getAtlas(), nullptr);
    EXPECT_EQ(clock->getAtlas()->getItemWidth(), 81);  // 891 / 11
    EXPECT_EQ(clock->getAtlas()->getString(), "07:05");
    expectAtlasDraws(*clock->getAtlas(), "07:05");
    scene_->addChild(clock);
    // One frame more than the 1 s period, so that the tick falls within the step. The time passes
    // from 07:05:59 to 07:06:00, which changes the text.
    stepSeconds(1.0 + kFrame);
    EXPECT_EQ(clock->getAtlas()->getString(), "07:06");
}

// The two widgets order the same parts differently: QMDate puts the weekday first with one space,
// QMNewDate puts it last after two. Month and day have no leading zero.
struct DateCase {
    const char* moment;
    const char* date;     // QMDate
    const char* newDate;  // QMNewDate
};

// 8 to 14 March 2026 run from Sunday to Saturday and so cover the seven weekday names. The
// remaining rows test the first and last day of a year, the last one a second before midnight.
constexpr DateCase kDates[] = {
    {"2026-03-08T12:00:00", "周日 3月8日", "3月8日  周日"},
    {"2026-03-09T12:00:00", "周一 3月9日", "3月9日  周一"},
    {"2026-03-10T12:00:00", "周二 3月10日", "3月10日  周二"},
    {"2026-03-11T12:00:00", "周三 3月11日", "3月11日  周三"},
    {"2026-03-12T12:00:00", "周四 3月12日", "3月12日  周四"},
    {"2026-03-13T12:00:00", "周五 3月13日", "3月13日  周五"},
    {"2026-03-14T12:00:00", "周六 3月14日", "3月14日  周六"},
    {"2023-01-01T00:00:00", "周日 1月1日", "1月1日  周日"},
    {"2027-01-01T08:00:00", "周五 1月1日", "1月1日  周五"},
    {"2026-12-31T23:59:59", "周四 12月31日", "12月31日  周四"},
};

TEST_F(ClockWidgetsTest, DateTextsOfEachWeekdayAndTheEndsOfTheYear) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.moment);
        pinTime(c.moment);
        // The text is ready after create(), without entering a scene; only the labels wait for
        // entry.
        EXPECT_EQ(QMDate::create()->getCurrentTime()->getString(), c.date);
        EXPECT_EQ(QMNewDate::create()->getCurrentTime()->getString(), c.newDate);
    }
}

TEST_F(ClockWidgetsTest, DateWidgetsBuildTheirLabelsOnEntry) {
    // The label checks need the font files, so the test stops here when they are absent.
    ASSERT_TRUE(testsupport::requiredFontsPresent());
    pinTime("2026-03-09T07:05:00");
    QMDate* band = QMDate::create();
    QMNewDate* date = QMNewDate::create();
    scene_->addChild(band);
    scene_->addChild(date);
    ASSERT_NE(band->getLabel(), nullptr);
    EXPECT_EQ(band->getLabel()->getString(), "周一 3月9日");
    EXPECT_EQ(band->getLabel()->getFontName(), "Arial");
    EXPECT_EQ(band->getContentSize(), (eng::Size{kScreenWidth, 50}));
    EXPECT_EQ(band->getLabel()->getPosition(), (eng::Vec2{12, 40}));
    ASSERT_NE(date->getLabel(), nullptr);
    EXPECT_EQ(date->getLabel()->getString(), "3月9日  周一");
    EXPECT_FLOAT_EQ(date->getLabel()->getScaleX(), scale1080And1920R());
    EXPECT_EQ(date->getContentSize(), (eng::Size{85, 50}));
}

// Angles in whole degrees. Minute and second hands turn 6 per unit and ignore smaller units. The
// hour hand turns 30 per hour plus 6 for each full 12 minutes: 9:30 gives 270 + 2 × 6 = 282, 15:59
// gives 90 + 4 × 6 = 114. Noon stays 360 while midnight is 0.
struct HandCase {
    const char* moment;
    int hour, minute, second;  // angles
};

constexpr HandCase kHands[] = {
    {"2026-12-23T03:00:00", 90, 0, 0},  {"2026-12-23T09:30:15", 282, 180, 90},
    {"2026-12-23T12:00:00", 360, 0, 0}, {"2026-12-23T15:59:00", 114, 354, 0},
    {"2026-12-23T13:00:00", 30, 0, 0},  {"2026-12-23T00:00:00", 0, 0, 0},
    {"2026-12-23T03:11:00", 90, 66, 0}, {"2026-12-23T03:12:00", 96, 72, 0},
};

TEST_F(ClockWidgetsTest, HandsPointAtTheTimeOfTheirBuildAndTurnEachTick) {
    for (const HandCase& c : kHands) {
        SCOPED_TRACE(c.moment);
        pinTime(c.moment);
        HourHand* hour = HourHand::create();
        MinuteHand* minute = MinuteHand::create();
        SecondHand* second = SecondHand::create();
        for (QMClockHand* hand : {static_cast<QMClockHand*>(hour), static_cast<QMClockHand*>(minute),
                                  static_cast<QMClockHand*>(second)}) {
            // Two rotations are kept apart: the picture gets a fixed turn of -90 when bound, while
            // the hand node itself carries the angle of the time.
            hand->bindSprite(eng::Sprite::create("lock.png"), 0.1f, 0.5f);
            ASSERT_NE(hand->getSprite(), nullptr);
            EXPECT_FLOAT_EQ(hand->getSprite()->getRotation(), -90);
            EXPECT_EQ(hand->getSprite()->getAnchorPoint(), (eng::Vec2{0.1f, 0.5f}));
            scene_->addChild(hand);
        }
        // Before any tick: the first frame shows the time.
        EXPECT_FLOAT_EQ(hour->getRotation(), static_cast<float>(c.hour));
        EXPECT_FLOAT_EQ(minute->getRotation(), static_cast<float>(c.minute));
        EXPECT_FLOAT_EQ(second->getRotation(), static_cast<float>(c.second));
        // The first tick, a second on, reads the time again.
        stepSeconds(1.0 + kFrame);
        // One second is 6 degrees: 0 becomes 6, and 90 becomes 96.
        EXPECT_FLOAT_EQ(second->getRotation(), static_cast<float>((c.second + 6) % 360));
        // No case crosses a 12-minute step within this second, so the hour hand must stay put,
        // also at 360 for noon.
        EXPECT_FLOAT_EQ(hour->getRotation(), static_cast<float>(c.hour));
        EXPECT_FLOAT_EQ(hour->getSprite()->getRotation(), -90);  // the picture keeps its turn
        hour->removeFromParent();
        minute->removeFromParent();
        second->removeFromParent();
    }
}

// Each widget's timer, stepped across a minute (and a day) boundary.
TEST_F(ClockWidgetsTest, RefreshPeriodsAcrossAMinuteAndADay) {
    // One second before midnight, so the minute and the day change together and a text still
    // showing the old value means that its widget has not ticked yet.
    pinTime("2026-03-09T23:59:59");
    QMClock* clock = QMClock::create();
    QMNewClock* small = QMNewClock::create();
    QMDate* band = QMDate::create();
    QMNewDate* date = QMNewDate::create();
    for (eng::Node* node : {static_cast<eng::Node*>(clock), static_cast<eng::Node*>(small),
                            static_cast<eng::Node*>(band), static_cast<eng::Node*>(date)})
        scene_->addChild(node);
    ASSERT_TRUE(small->getAtlas() && band->getLabel() && date->getLabel());
    EXPECT_EQ(clock->getAtlas()->getString(), "23:59");

    stepSeconds(1.0 + kFrame);  // 00:00:00 and a bit: the 1 s clock has ticked, the others not
    EXPECT_EQ(clock->getAtlas()->getString(), "00:00");
    EXPECT_EQ(small->getAtlas()->getString(), "23:59");
    EXPECT_EQ(band->getLabel()->getString(), "周一 3月9日");

    stepSeconds(2.0);  // 3 s on stage: the clock layer's time ticks
    EXPECT_EQ(small->getAtlas()->getString(), "00:00");
    EXPECT_EQ(date->getLabel()->getString(), "3月9日  周一");

    // The date widgets refresh once a minute, counted from entry, so they show the old day until
    // this tick, almost a minute after midnight.
    stepSeconds(57.0);  // 60 s on stage: both dates tick
    EXPECT_EQ(band->getLabel()->getString(), "周二 3月10日");
    EXPECT_EQ(date->getLabel()->getString(), "3月10日  周二");
    // It is only 00:00:59 now, as the test began at second 59; the next step brings the new
    // minute.
    EXPECT_EQ(clock->getAtlas()->getString(), "00:00");
    stepSeconds(1.0);  // 00:01:00
    EXPECT_EQ(clock->getAtlas()->getString(), "00:01");
}

TEST_F(ClockWidgetsTest, ClockLayerPlacesTimeThenDateNearTheTopLeft) {
    pinTime("2026-03-09T07:05:00");
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    layer->addClockLayer();
    scene_->addChild(layer.get());
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    // The casts give null if the children come in another order or type, which the ASSERT below
    // catches before they are used.
    auto* clock = dynamic_cast<QMNewClock*>(layer->getChildren()[0]);
    auto* date = dynamic_cast<QMNewDate*>(layer->getChildren()[1]);
    ASSERT_TRUE(clock && date);
    EXPECT_EQ(clock->getPosition(), qmp(0.05f, 0.12f));
    EXPECT_EQ(date->getPosition(), qmp(0.1f, 0.15f));
    EXPECT_FLOAT_EQ(clock->getScale(), 1);
    EXPECT_FLOAT_EQ(date->getScale(), 1);
    EXPECT_EQ(clock->getContentSize(), (eng::Size{85, 90}));
    ASSERT_TRUE(clock->getAtlas() && date->getLabel());
    EXPECT_EQ(clock->getAtlas()->getString(), "07:05");
    EXPECT_EQ(clock->getAtlas()->getAnchorPoint(), (eng::Vec2{0, 0}));
    // The screen scale sits on the atlas inside, while the clock node keeps scale 1, so it is not
    // applied twice.
    EXPECT_FLOAT_EQ(clock->getAtlas()->getScale(), scale1080And1920R());
    EXPECT_EQ(date->getLabel()->getString(), "3月9日  周一");

    // Leaving and entering again rebuilds the children with the time of the new entry.
    layer->removeFromParent();
    // The layer is off stage here, kept alive by its RefPtr. An hour is added before it returns,
    // and the single child found afterwards shows that the old atlas was replaced, not joined by a
    // second one.
    eng::TimeOfDay::setFixed(eng::TimeOfDay::nowSeconds() + 3600);
    scene_->addChild(layer.get());
    EXPECT_EQ(clock->getChildrenCount(), 1u);
    EXPECT_EQ(clock->getAtlas()->getString(), "08:05");
}

TEST_F(ClockWidgetsTest, DateBandAsksForItsDialogOncePerStay) {
    QMDate* band = QMDate::create();
    band->setAnchorPoint(eng::Vec2{0, 1});
    band->setPosition(qmp(0, 0));
    scene_->addChild(band);
    // Relative to the anchor point, which the widget's position puts at the screen's top-left
    // corner. Only x from 0 to 540 of the box is therefore on screen.
    EXPECT_EQ(band->rect(), (eng::Rect{-540, -25, 1080, 50}));

    // The box is centred on the anchor point, the band's top-left corner: x 0–540, y ±25
    // around the top edge (screen y 0 from the top).
    tap(600, 10);  // right half of the band
    tap(100, 30);  // inside the band but 30 below its top edge
    EXPECT_TRUE(calls().empty());
    tap(100, 20);
    tap(540, 0);  // corner of the box: edges included
    // Two taps, one request: the first marks the dialog as opened, and further taps ask for
    // nothing while the band stays on stage.
    EXPECT_EQ(calls(), (std::vector<std::string>{kVantorDialog}));
    EXPECT_TRUE(band->isDialogOpened());

    // Removal drops the scene's reference, so the test holds its own until the band has been added
    // again. Leaving clears the opened mark, and the next tap asks once more.
    band->retain();
    band->removeFromParent();
    EXPECT_FALSE(band->isDialogOpened());
    scene_->addChild(band);
    band->release();
    tap(100, 20);
    EXPECT_EQ(calls(), (std::vector<std::string>{kVantorDialog, kVantorDialog}));
}

TEST_F(ClockWidgetsTest, WeatherAsksForItsDialogOnEveryTapInsideItsBox) {
    QMWeather* weather = QMWeather::create("晴 21°", "Arial", 30);
    ASSERT_NE(weather, nullptr);
    weather->setPosition(eng::Vec2{540, 960});
    scene_->addChild(weather);
    // Centred on the position, so on screen the box spans x 340 to 740 and y 920 to 1000, edges
    // included.
    EXPECT_EQ(weather->rect(), (eng::Rect{-200, -40, 400, 80}));
    tap(540, 960);
    tap(340, 1000);  // corner of the 400 × 80 box
    tap(339, 960);   // just outside
    tap(540, 1001);
    // Unlike the date band, the weather keeps no opened mark: both taps inside the box are
    // recorded, the two just outside are not.
    EXPECT_EQ(calls(), (std::vector<std::string>{kLockScreenDialog, kLockScreenDialog}));
    weather->removeFromParent();
    tap(540, 960);  // off stage: no longer registered
    EXPECT_EQ(calls().size(), 2u);
}

}  // namespace
