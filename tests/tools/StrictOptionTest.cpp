// render --strict and shot --strict: a theme with errors fails the job, and the lines say where.
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Calls the render and shot commands inside the test process and judges them by their exit status
// and what they write to stderr. run() captures both streams around one call and hands back the
// status with the stderr text, which the tests then search. One test uses a copy of the sound lint
// fixture with a misspelt sprite type, the other the fixture itself, so --strict is seen both
// failing and passing.
struct CommandRun {
    int status;
    std::string err;
};

// Both captures must be ended even though the stdout text is dropped: gtest allows one capture per
// stream at a time, so an open one would break the next call.
CommandRun run(int (*command)(const std::vector<std::string>&), std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = command(args);
    testing::internal::GetCapturedStdout();
    return {status, testing::internal::GetCapturedStderr()};
}

TEST(StrictOption, AnUnknownSpriteTypeFailsTheJobAndNamesItsLine) {
    // The unknown type builds nothing: without --strict the job is done.
    const std::string theme = testsupport::fixtureCopy(
        "lint/sound", "strict-sprite-type",
        {{"fish/Sprite.xml",
          "<sprite type=\"Statc\">\n  <res><item src=\"strip.png\"/></res>\n</sprite>\n"}});
    const std::string out = testsupport::outputPath("strict-frames");
    const std::vector<std::string> frame = {"--frames", "1", "--size", "54x96", "--out", out};
    std::vector<std::string> render = {theme};
    render.insert(render.end(), frame.begin(), frame.end());
    EXPECT_EQ(run(themecore::runRender, render).status, 0);

    // The same arguments plus the flag, so only --strict can account for the changed status.
    render.push_back("--strict");
    const CommandRun strict = run(themecore::runRender, render);
    EXPECT_EQ(strict.status, 1);
    // The build's own line names the record, lint's the file and line in the theme.
    EXPECT_NE(strict.err.find("unknown sprite type 'Statc' in " + theme + "//fish/Sprite.xml (" + theme +
                              "//fish/Sprite.xml:1)\n"),
              std::string::npos)
        << strict.err;
    // The leading line break pins the path to the start of a line: lint's path is relative to the
    // theme.
    EXPECT_NE(
        strict.err.find("\nfish/Sprite.xml:1: error: unknown sprite type 'Statc' (did you mean 'Static'?): "
                        "nothing is built\n"),
        std::string::npos)
        << strict.err;
    // Lint's count takes in errors only; the files this edit leaves unused are warnings.
    EXPECT_NE(
        strict.err.find("themecore: render " + theme +
                        " --strict: the theme has errors: 1 error line while it was built and shown, 1 from "
                        "lint\n"),
        std::string::npos)
        << strict.err;

    const CommandRun shot =
        run(themecore::runShot, {theme, "--out", out + "/shot.png", "--size", "54x96", "--strict"});
    EXPECT_EQ(shot.status, 1);
    EXPECT_NE(shot.err.find("fish/Sprite.xml:1: error:"), std::string::npos) << shot.err;
}

TEST(StrictOption, ASoundThemePasses) {
    const std::string theme = testsupport::fixturePath("lint/sound");
    const std::string out = testsupport::outputPath("strict-sound");
    EXPECT_EQ(run(themecore::runRender, {theme, "--frames", "1", "--size", "54x96", "--out", out, "--strict"})
                  .status,
              0);
    EXPECT_EQ(
        run(themecore::runShot, {theme, "--out", out + "/shot.png", "--size", "54x96", "--strict"}).status,
        0);
}

}  // namespace
