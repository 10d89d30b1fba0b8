// themecore render of a theme root with a touch script: the taps reach the theme's clickable
// sprites between frames (the frozen copy of the sample theme under the fixtures).
#include "core/widgets/CQMSprite.h"
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>>& hostCalls() {
    static std::vector<std::pair<std::string, std::string>> calls;
    return calls;
}

void record(const std::string& action, const std::string& argument) {
    hostCalls().emplace_back(action, argument);
}

std::vector<int> pixel(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

void expectNear(const std::vector<int>& actual, const std::vector<int>& expected, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 8) << what << " channel " << i;
}

TEST(ThemeRender, TapsRunTheMissionsOfTheTheme) {
    hostCalls().clear();
    CQMSprite::setHostCallHook(record);
    const std::string dir = testsupport::outputPath("render-theme-taps");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--frames", "4", "--size",
                                    "540x960", "--touch", testsupport::fixturePath("scene/default-taps.txt"),
                                    "--out", dir, "--quiet"}),
              0);
    CQMSprite::setHostCallHook(nullptr);

    // The sun and the hidden moon share the spot at (24, 24) of the composite, 96 × 96 at half
    // size from its top-left at (270, 96): its centre is (306, 132).
    const std::vector<int> sun{250, 210, 60}, moon{200, 200, 220};
    eng::Image before, after;
    ASSERT_TRUE(before.initWithImageFile(dir + "/frame_0001.png"));
    ASSERT_TRUE(after.initWithImageFile(dir + "/frame_0002.png"));
    expectNear(pixel(before, 306, 132), sun, "sun before the SHOW tap");
    // "moon=SHOW,sun=HIDE" at 0.05 s, before frame 2.
    expectNear(pixel(after, 306, 132), moon, "moon after the SHOW tap");
    // "GOTO=settings" at 0.1 s.
    const std::vector<std::pair<std::string, std::string>> expected{{"GOTO", "settings"}};
    EXPECT_EQ(hostCalls(), expected);
}

TEST(ThemeRender, ThemeWithoutRootFileFails) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(themecore::runRender({testsupport::fixturePath("scene/bg-sequence/a.png"), "--frames", "1",
                                    "--out", testsupport::outputPath("render-no-theme"), "--quiet"}),
              1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("themecore: render"), std::string::npos) << err;
    EXPECT_NE(err.find("no lwp.xml"), std::string::npos) << err;
}

TEST(ThemeRender, ShotOfAThemeIsItsFirstFrame) {
    const std::string out = testsupport::outputPath("shot-theme.png");
    std::filesystem::remove(out);
    ASSERT_EQ(
        themecore::runShot({testsupport::fixturePath("scene/default"), "--out", out, "--size", "540x960"}),
        0);
    eng::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(out));
    // The sun of the composite and the clickable button, where the render test finds them.
    expectNear(pixel(shot, 306, 132), {250, 210, 60}, "sun");
    expectNear(pixel(shot, 94, 308), {180, 80, 200}, "button");
    testing::internal::CaptureStderr();
    EXPECT_EQ(themecore::runShot({testsupport::fixturePath("cli"), "--out", out}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("themecore: shot"), std::string::npos) << err;
}

TEST(ThemeRender, ShippedDefaultThemeBuildsWithoutErrors) {
    // A smoke test of the shipped theme: every file it names loads.
    testsupport::LogCapture log;
    ASSERT_EQ(themecore::runRender({"--frames", "2", "--size", "108x192", "--out",
                                    testsupport::outputPath("render-default-smoke"), "--quiet"}),
              0);
    EXPECT_EQ(log.count("#### Error : "), 0u);
    EXPECT_TRUE(log.contains("GeneralDecorations true"));
}

}  // namespace
