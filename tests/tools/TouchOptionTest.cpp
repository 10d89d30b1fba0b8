// themecore render --touch SCRIPT: the script's touches reach the scene at their times.
#include "engine/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Filled by the layer while runRender runs and compared after it returns. It is global because the
// scene is built inside the job and the test never holds the layer itself.
std::vector<std::string> recorded;

class RecordingLayer : public eng::Layer {
  public:
    static RecordingLayer* create() {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // The comma runs note first, drops its void result and returns true, by which the layer takes
    // the touch; the test expects the move and the up to follow.
    bool onTouchBegan(eng::Touch* t) override { return note("down", t), true; }
    void onTouchMoved(eng::Touch* t) override { note("move", t); }
    void onTouchEnded(eng::Touch* t) override { note("up", t); }

  private:
    void note(const char* what, eng::Touch* t) {
        char line[80];
        // Coordinates are rounded to whole pixels so that the lines can be compared as text, and
        // snprintf cuts a line that would not fit the buffer.
        std::snprintf(line, sizeof line, "frame %llu %s %d %.0f,%.0f",
                      eng::Director::getInstance()->getTotalFrames(), what, t->getId(), t->getLocation().x,
                      t->getLocation().y);
        recorded.emplace_back(line);
    }
};

// A scene that only records touches, chosen by an option only this test program has.
const bool kRegistered = [] {
    // This initializer runs with the static objects of the program, so the option is known before
    // a test passes it to runRender.
    themecore::registerOption({"render", "--recording-scene", "", "test only: a scene that records touches",
                               [](themecore::Job& job, const std::string&, std::string&) {
                                   // The option stores a function in the job and not a finished
                                   // scene, so the scene and its layer are created only when that
                                   // function is called.
                                   job.buildScene = [](const themecore::Job&) {
                                       eng::Scene* scene = eng::Scene::create();
                                       scene->addChild(RecordingLayer::create());
                                       return scene;
                                   };
                                   return true;
                               }});
    return true;
}();

std::string writeScript(const std::string& name, const std::string& text) {
    const std::string path = testsupport::outputPath("touch-option-" + name);
    // The temporary stream closes the file at the end of this statement, so the script is complete
    // when its path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(TouchOption, TouchesArriveBeforeTheFirstFrameAtOrAfterTheirTime) {
    (void)kRegistered;
    recorded.clear();
    const std::string script = writeScript("swipe.txt",
                                           "# time action id x y\n"
                                           "0.00 down 0 0.25 0.50\n"
                                           "0.05 move 0 0.50 0.50\n"
                                           "0.10 up   0 0.75 0.25\n");
    const std::string out = testsupport::outputPath("touch-option-frames");
    // Five frames cover the times 0 to 4/30 = 0.133 s, enough to reach the last touch at 0.10 s.
    ASSERT_EQ(themecore::runRender({"--recording-scene", "--touch", script, "--frames", "5", "--size",
                                    "40x80", "--out", out, "--quiet"}),
              0);
    // Frames every 1/30 s: the move (0.05) comes before frame 2 (0.067), the up (0.10) before
    // frame 3 (0.1). The total-frame counter includes the step that lets the scene enter.
    const std::vector<std::string> expected = {"frame 1 down 0 10,40", "frame 3 move 0 20,40",
                                               "frame 4 up 0 30,60"};
    // Script positions are fractions from the top-left, recorded ones are pixels from the
    // bottom-left: in a 40x80 frame, 0.75 0.25 becomes x = 0.75 * 40 = 30 and y = (1 - 0.25) * 80
    // = 60. Comparing whole vectors also checks the order and rejects extra events.
    EXPECT_EQ(recorded, expected);
}

TEST(TouchOption, BadScriptsStopTheJobNamingTheLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    // The first line is valid, so the message has to count lines from 1 and name the second.
    const std::string bad = writeScript("bad.txt", "0 down 0 0.5 0.5\n0.1 drag 0 0.5 0.5\n");
    const std::string none = testsupport::outputPath("touch-option-none.txt");
    const Case cases[] = {
        {bad,
         "themecore: render --touch " + bad + ": line 2: unknown action 'drag' (down, move, up or cancel)"},
        {none, "themecore: render --touch " + none + ": cannot read the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        testing::internal::CaptureStderr();
        const int status =
            themecore::runRender({"--touch", c.script, "--frames", "2", "--size", "16x16", "--out",
                                  testsupport::outputPath("touch-option-bad"), "--quiet"});
        const std::string err = testing::internal::GetCapturedStderr();
        // A script that can't be read or parsed is a failed job with status 1, unlike a usage
        // error, which gives 2.
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
