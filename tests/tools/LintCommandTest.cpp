/*
 * Runs the lint command inside the test process and compares its exit status, stdout and stderr
 * with exact expectations. Each test goes through one helper that captures both streams around a
 * single call. The plain and JSON tests read the same fixture theme, so a change to that theme or
 * to a message's wording has to be carried into both.
 */
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LintRun {
    int status;
    std::string out, err;
};

// Both captures are ended before returning, because GoogleTest aborts when a stream's capture is
// started while an earlier one is still open.
LintRun lint(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = themecore::runLint(args);
    std::string out = testing::internal::GetCapturedStdout();
    return {status, out, testing::internal::GetCapturedStderr()};
}

TEST(LintCommand, ReportsEachProblemOfTheFixtureWithItsFileAndLine) {
    const LintRun run = lint({testsupport::fixturePath("lint/theme")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(
        run.out,
        "broken.plist:3: error: cannot parse: no element found\n"
        "extra.png:0: warning: unused file: nothing in the theme names it\n"
        "fish/swim.xml:3: error: unknown modifier type 'Swimmodify': no action\n"
        "fish/swim.xml:2: warning: the root's type 'LoopEntitymodify' is never read: put it on a child of a "
        "plain <modify> root\n"
        "huge/Sprite.xml:4: error: picture 'huge/huge.png' is 9000x4, over the limit of 8192 pixels a side\n"
        "lwp.xml:5: error: missing picture 'bg/missing.png'\n"
        "lwp.xml:9: error: path '../outside.plist' leads out of the theme directory\n"
        "lwp.xml:12: warning: 'half' for y is not a number: it reads 0\n"
        "lwp.xml:13: warning: duplicate decoration name 'fish' (first on line 12); the later one replaces "
        "it\n"
        "lwp.xml:14: warning: text style 'sparkly' names no style: the text is shown plain\n");
}

TEST(LintCommand, JsonHoldsTheSameFindings) {
    const LintRun run = lint({testsupport::fixturePath("lint/theme"), "--json"});
    EXPECT_EQ(run.status, 1);
    // Stops the test on shorter output, where front() or size() - 2 below would be invalid.
    ASSERT_GE(run.out.size(), 2u);
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "]\n");
    EXPECT_NE(run.out.find("{\"file\": \"fish/swim.xml\", \"line\": 3, \"severity\": \"error\", \"message\": "
                           "\"unknown modifier type 'Swimmodify': no action\"}"),
              std::string::npos)
        << run.out;
    // Counts opening braces, one per finding, which holds only while no message contains a brace
    // itself. The ten match the ten lines of the plain report.
    std::size_t objects = 0;
    for (char c : run.out) objects += c == '{';
    EXPECT_EQ(objects, 10u);
}

TEST(LintCommand, CleanThemePrintsNothing) {
    const LintRun text = lint({testsupport::fixturePath("lint/clean")});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "");
    const LintRun json = lint({testsupport::fixturePath("lint/clean"), "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "[]\n");
}

TEST(LintCommand, UsageAndMissingThemes) {
    // Status 2 stands for a malformed command line, 1 for a theme that cannot be linted or has
    // errors.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // stdout, or nullptr when the error goes to stderr
    } cases[] = {
        {{}, 2, nullptr},
        {{"--bogus", testsupport::fixturePath("lint/clean")}, 2, nullptr},
        {{testsupport::fixturePath("lint/clean"), testsupport::fixturePath("lint/theme")}, 2, nullptr},
        {{testsupport::fixturePath("lint/no-such-theme")}, 1, nullptr},
        // A directory without a theme file: the one finding is the missing root file.
        {{testsupport::fixturePath("cli")}, 1, "lwp.xml:0: error: missing file 'lwp.xml'\n"},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the case without arguments gets its own
        // label.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const LintRun run = lint(c.args);
        EXPECT_EQ(run.status, c.status);
        if (c.out) {
            EXPECT_EQ(run.out, c.out);
        } else {
            EXPECT_EQ(run.out, "");
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(run.err.rfind("themecore: lint", 0), 0u) << run.err;
        }
    }
}

}  // namespace
