// The preview's timeline while recording: a seek back drops what was recorded after the frame
// sought and lifts a finger the recording left down, so that the recording stays a touch script
// `render --touch` reads (and the page's next touch with that finger is a new one).
#include "engine/input/TouchScript.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/preview/PreviewTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = themecore::PreviewTouch::Action;

TEST(PreviewTimeline, ASeekBackWhileRecordingKeepsTheRecordingAScript) {
    themecore::PreviewTimeline timeline(testsupport::fixturePath("preview/water"));
    std::string why;
    ASSERT_TRUE(timeline.setOptions({{"--size", "90x160"}}, why)) << why;
    ASSERT_TRUE(timeline.rebuild(0, false));
    timeline.setRecording(true);
    while (timeline.isSeeking()) timeline.advance(8);
    ASSERT_EQ(timeline.frame(), 0);

    // Down at frame 1, moved at frame 2, up at frame 4.
    timeline.addTouches({{Action::Down, 0, {10, 20}}});
    timeline.step();
    timeline.addTouches({{Action::Move, 0, {30, 40}}});
    timeline.step();
    timeline.step();
    timeline.addTouches({{Action::Up, 0, {30, 40}}});
    timeline.step();
    ASSERT_EQ(timeline.recordedEvents(), 3u);

    // Back to frame 1: the finger is down there, the move and the up are gone.
    timeline.rebuild(1, false);
    while (timeline.isSeeking()) timeline.advance(8);
    EXPECT_EQ(timeline.recordedEvents(), 1u);
    timeline.step();
    timeline.addTouches({{Action::Down, 0, {50, 60}}});
    timeline.step();
    timeline.addTouches({{Action::Up, 0, {50, 60}}});
    timeline.step();

    std::vector<eng::TouchScript::Event> events;
    ASSERT_TRUE(eng::TouchScript::parse(timeline.touchScript(), events, why)) << why << "\n"
                                                                              << timeline.touchScript();
    std::vector<std::string> actions;
    for (const auto& event : events) actions.push_back(eng::TouchScript::actionName(event.action));
    EXPECT_EQ(actions, (std::vector<std::string>{"down", "cancel", "down", "up"}));
    EXPECT_NEAR(events[1].time, 2 / themecore::PreviewTimeline::kFps, 1e-4);
    EXPECT_NEAR(events[0].position.x, 10.0 / 90, 1e-5);
}

}  // namespace
