// Smoke test of the shipped themes: each one lints clean and renders under --strict. Their looks are not
// checked here (they may change); frozen copies under tests/fixtures carry the render tests.
#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> shippedThemes() {
    std::vector<std::filesystem::path> themes;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(THEMECORE_SOURCE_DIR) + "/themes")) {
        if (std::filesystem::is_regular_file(entry.path() / "lwp.xml")) themes.push_back(entry.path());
    }
    std::sort(themes.begin(), themes.end());
    return themes;
}

TEST(ShowcaseThemes, EachLintsCleanAndRendersStrictly) {
    const std::vector<std::filesystem::path> themes = shippedThemes();
    ASSERT_GE(themes.size(), 3u);
    for (const std::filesystem::path& theme : themes) {
        SCOPED_TRACE(theme.filename().string());
        testing::internal::CaptureStdout();
        EXPECT_EQ(themecore::runLint({theme.string()}), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

        const std::string out = testsupport::outputPath("showcase-" + theme.filename().string());
        std::filesystem::remove_all(out);
        // Strict: nothing the build or the frames log is an error.
        testsupport::LogCapture log;
        EXPECT_EQ(themecore::runRender({theme.string(), "--frames", "4", "--fps", "10", "--size", "90x160",
                                        "--out", out, "--quiet", "--strict"}),
                  0);
        for (const testsupport::LogCapture::Line& line : log.lines())
            EXPECT_NE(line.level, eng::LogLevel::Error) << line.tag << ": " << line.message;
        EXPECT_TRUE(std::filesystem::exists(out + "/frame_0003.png"));
    }
}

}  // namespace
