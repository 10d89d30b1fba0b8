/*
 * Checks the text format of touch scripts and their playback through a scheduler into a
 * dispatcher. Parsing turns lines of time, action, id, x and y into events that remember their
 * line, or fails with a message and an empty list. Playback runs once with a scheduler and
 * dispatcher made by the test, and once through the director down to a touch-enabled layer. In
 * both, positions are fractions of the view and an event arrives in the first frame whose time has
 * reached its own.
 */
#include "engine/input/TouchScript.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"

#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = eng::TouchScript::Action;

TEST(TouchScriptTest, ParsesEventsCommentsAndBlankLines) {
    const char* text =
        "# time action id x y\n"
        "\n"
        "0.00 down 0 0.30 0.50\n"
        "  0.05\tmove 0 0.32 0.52   # trailing comment\r\n"
        "0.05 down 1 1 0\n"
        "0.10 up 0 0.32 0.52\n"
        "0.2 cancel 1 0.5 0.5";  // no final newline
    std::vector<eng::TouchScript::Event> events;
    std::string error;
    ASSERT_TRUE(eng::TouchScript::parse(text, events, error)) << error;
    struct Expected {
        double time;
        Action action;
        int id;
        float x, y;
        int line;
    };
    // The move and the down at 0.05 share a time: equal times are allowed and keep their order in
    // the text.
    const Expected expected[] = {{0.00, Action::Down, 0, 0.30f, 0.50f, 3},
                                 {0.05, Action::Move, 0, 0.32f, 0.52f, 4},
                                 {0.05, Action::Down, 1, 1.0f, 0.0f, 5},
                                 {0.10, Action::Up, 0, 0.32f, 0.52f, 6},
                                 {0.20, Action::Cancel, 1, 0.5f, 0.5f, 7}};
    // Fatal, because the loop below indexes expected by the number of events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(events[i].time, expected[i].time);
        EXPECT_EQ(events[i].action, expected[i].action);
        EXPECT_EQ(events[i].id, expected[i].id);
        EXPECT_FLOAT_EQ(events[i].position.x, expected[i].x);
        EXPECT_FLOAT_EQ(events[i].position.y, expected[i].y);
        EXPECT_EQ(events[i].line, expected[i].line);
    }
}

TEST(TouchScriptTest, MalformedLinesAreErrorsNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The cases up to the bad y break the form of a line. The last four are well formed and fail
    // on sequence: time running backwards, or a touch that is not down or already down. Messages
    // are compared whole, so a new wording in the parser has to be repeated here.
    const Case cases[] = {
        {"0 down 0 0.5\n", "line 1: expected 'time action id x y', found 4 fields"},
        {"# c\n0 down 0 0.5 0.5 9\n", "line 2: expected 'time action id x y', found 6 fields"},
        {"abc down 0 0.5 0.5\n", "line 1: bad time 'abc' (seconds, not negative)"},
        {"-1 down 0 0.5 0.5\n", "line 1: bad time '-1' (seconds, not negative)"},
        {"nan down 0 0.5 0.5\n", "line 1: bad time 'nan' (seconds, not negative)"},
        {"0 press 0 0.5 0.5\n", "line 1: unknown action 'press' (down, move, up or cancel)"},
        {"0 down x 0.5 0.5\n", "line 1: bad touch id 'x' (a whole number, not negative)"},
        {"0 down -2 0.5 0.5\n", "line 1: bad touch id '-2' (a whole number, not negative)"},
        {"0 down 0 1.5 0.5\n", "line 1: bad x '1.5' (a fraction of the screen width, 0 to 1)"},
        {"0 down 0 0.5 0.5x\n", "line 1: bad y '0.5x' (a fraction of the screen height, 0 to 1)"},
        {"0.2 down 0 0.5 0.5\n0.1 up 0 0.5 0.5\n", "line 2: time 0.1 is earlier than the line before"},
        {"0 move 3 0.5 0.5\n", "line 1: touch 3 is not down"},
        {"0 down 0 0.5 0.5\n\n0.1 down 0 0.5 0.5\n", "line 3: touch 0 is already down"},
        {"0 down 0 0.5 0.5\n0.1 up 0 0.5 0.5\n0.2 up 0 0.5 0.5\n", "line 3: touch 0 is not down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<eng::TouchScript::Event> events;
        std::string error;
        EXPECT_FALSE(eng::TouchScript::parse(c.text, events, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(events.empty());
    }
    testsupport::LogCapture log;
    std::string error;
    EXPECT_EQ(eng::TouchScript::createWithString("0 tap 0 0 0\n", &error), nullptr);
    // The parser's message reaches the log even though the caller passed a string for the error.
    EXPECT_TRUE(log.contains("line 1: unknown action 'tap'"));
}

// Logs what reaches it in view coordinates and GL points.
class Logger : public eng::TouchDelegate {
  public:
    // The comma operator logs first and then yields true, so each finger is claimed and its later
    // events arrive here too.
    bool onTouchBegan(eng::Touch* t) override { return note("down", t), true; }
    void onTouchMoved(eng::Touch* t) override { note("move", t); }
    void onTouchEnded(eng::Touch* t) override { note("up", t); }
    void onTouchCancelled(eng::Touch* t) override { note("cancel", t); }
    std::vector<std::string> events;

  private:
    void note(const char* what, eng::Touch* t) {
        char line[64];
        // Coordinates are rounded to whole numbers, and snprintf cuts a long line to the buffer
        // instead of running past it.
        std::snprintf(line, sizeof line, "%s %d %.0f,%.0f", what, t->getId(), t->getLocationInView().x,
                      t->getLocationInView().y);
        events.emplace_back(line);
    }
};

TEST(TouchScriptTest, EventsArriveBeforeTheFirstFrameAtOrAfterTheirTime) {
    eng::RefPtr<eng::TouchScript> script = eng::TouchScript::createWithString(
        "0.00 down 0 0.25 0.50\n"
        "0.05 move 0 0.50 0.50\n"
        "0.10 up   0 0.75 1.00\n");
    ASSERT_TRUE(script);
    eng::RefPtr<eng::TouchDispatcher> dispatcher = eng::TouchDispatcher::create();
    // The identity will do, since Logger reads view coordinates and not converted ones.
    dispatcher->setPointConverter([](const eng::Vec2& p) { return p; });
    Logger logger;
    dispatcher->addTargetedDelegate(&logger, 0, true);
    script->setDispatcher(dispatcher);
    // Script fractions are scaled by this size: {0.25, 0.50} in a view of 200 × 400 becomes
    // 50,200.
    script->setViewSize({200, 400});

    eng::RefPtr<eng::Scheduler> scheduler = eng::Scheduler::create();
    script->start(scheduler);
    constexpr float kFrame = 1.0f / 30;  // frames at 0, 0.033, 0.067, 0.1
    // Each list is cumulative. The move due at 0.05 is still missing at 0.033 and arrives at
    // 0.067; the up due at 0.10 comes with the third kFrame step.
    const std::vector<std::vector<std::string>> afterStep = {
        {"down 0 50,200"},
        {"down 0 50,200"},
        {"down 0 50,200", "move 0 100,200"},
        {"down 0 50,200", "move 0 100,200", "up 0 150,400"},
    };
    for (std::size_t frame = 0; frame < afterStep.size(); ++frame) {
        // The first update passes 0, so the clock stands at the script's start and only the event
        // at 0.00 is due.
        scheduler->update(frame == 0 ? 0 : kFrame);
        EXPECT_EQ(logger.events, afterStep[frame]) << "frame " << frame;
    }
    EXPECT_TRUE(script->isFinished());
    script->stop();
    // A stopped script leaves no timer behind in the scheduler.
    EXPECT_FALSE(scheduler->hasActiveTimers());
}

// A touch-enabled layer that notes each event with the director's time and the GL location.
class RecordingLayer : public eng::Layer {
  public:
    // The caller does not own the result: an autoreleased layer has to be retained or given to a
    // parent before the pool drains.
    static RecordingLayer* create() {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(eng::Touch* t) override { return note("down", t), true; }
    void onTouchMoved(eng::Touch* t) override { note("move", t); }
    void onTouchEnded(eng::Touch* t) override { note("up", t); }
    std::vector<std::string> events;

  private:
    // Unlike Logger, this reads the converted GL location. The time is the director's, so it shows
    // the frame an event was delivered in and not the time written in the script.
    void note(const char* what, eng::Touch* t) {
        char line[80];
        std::snprintf(line, sizeof line, "%.3f %s %d %.0f,%.0f", eng::Director::getInstance()->getTotalTime(),
                      what, t->getId(), t->getLocation().x, t->getLocation().y);
        events.emplace_back(line);
    }
};

TEST(TouchScriptTest, DirectorStepsDeliverConvertedTouchesToLayers) {
    // Declared first and therefore drained last, after the script's RefPtr has let go.
    eng::AutoreleasePool pool;
    eng::GLView* view = testsupport::ensureHeadlessGL(200, 400);
    ASSERT_NE(view, nullptr) << "headless EGL is not available";
    eng::Director* director = eng::Director::getInstance();
    // The director is shared by the whole process, so it is cleared here and again at the end.
    director->reset();
    director->setOpenGLView(view);
    eng::Scene* scene = eng::Scene::create();
    RecordingLayer* layer = RecordingLayer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->stepFrame(0);  // the scene enters and the layer registers

    eng::RefPtr<eng::TouchScript> script = eng::TouchScript::createWithString(
        "0    down 4 0.10 0.25\n"
        "0.04 move 4 0.20 0.50\n"
        "0.05 up   4 0.50 1.00\n");
    ASSERT_TRUE(script);
    // Only the scheduler is passed; no dispatcher or view size is set as in the test above, and
    // the positions must still fit the director's 200 × 400 view.
    script->start(director->getScheduler());
    // Frames at 0, 1/30 and 2/30 s: the move at 0.04 and the up at 0.05 wait for 0.067.
    director->stepFrame(0);
    director->stepFrame(1.0f / 30);
    // {0.10, 0.25} is 20,100 in the view, and its GL y is 400 - 100 = 300.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"0.000 down 4 20,300"}));
    // The move and the up both fall due in this one step and are delivered in script order with
    // the same time.
    director->stepFrame(1.0f / 30);
    // View y grows downwards from the top; GL y upwards from the bottom.
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"0.000 down 4 20,300", "0.067 move 4 40,200", "0.067 up 4 100,0"}));
    EXPECT_TRUE(script->isFinished());
    director->reset();
    director->setOpenGLView(nullptr);
}

}  // namespace
