/*
 * Runs the render command on jobs that must fail and checks the status, the exact shape of stderr
 * and the absence of a frame. The cases share one output directory, which is cleared before the
 * loop and after each case so that none sees the files of another.
 */
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each failure is one line naming what failed and why, with status 1, and writes no frame.
TEST(RenderErrors, MissingThemesAndUnwritableOutputsAreNamed) {
    const std::string out = testsupport::outputPath("render-errors");
    std::filesystem::remove_all(out);
    const std::string picture = testsupport::fixturePath("cli/halves4x2.png");
    struct Case {
        std::vector<std::string> args;
        std::string start;  // the line starts so
    } cases[] = {
        {{testsupport::fixturePath("no-such-theme"), "--out", out}, "themecore: render"},
        {{picture, "--out", out}, "themecore: render"},
        {{"--out", picture + "/frames"},
         "themecore: render --out " + picture + "/frames: cannot create the directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "1", "--size", "8x8"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(themecore::runRender(args), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind from position 0 can match only at the very start, which makes this a starts-with
        // test.
        EXPECT_EQ(err.rfind(c.start, 0), 0u) << err;
        // The first newline has to be the last character, so a second line or a missing line end
        // fails.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        EXPECT_FALSE(std::filesystem::exists(out + "/frame_0000.png"));
        std::filesystem::remove_all(out);
    }
}

}  // namespace
