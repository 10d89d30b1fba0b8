#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<int> pixel(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

void expectNear(const std::vector<int>& actual, const std::vector<int>& expected, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST(RenderCommand, WritesNumberedFramesOfTheMovingDemo) {
    std::string dir = testsupport::outputPath("render-demo");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(
        themecore::runRender({"--frames", "3", "--fps", "10", "--size", "60x100", "--out", dir, "--quiet"}),
        0);
    eng::Image first, last;
    ASSERT_TRUE(first.initWithImageFile(dir + "/frame_0000.png"));
    ASSERT_TRUE(last.initWithImageFile(dir + "/frame_0002.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/frame_0003.png"));
    ASSERT_EQ(first.getWidth(), 60);
    ASSERT_EQ(first.getHeight(), 100);
    // The dark background in a top corner, the half-opaque band over it a quarter up from the
    // bottom, and the opaque yellow square at the centre.
    expectNear(pixel(first, 2, 2), {16, 24, 48}, 2);
    expectNear(pixel(first, 2, 100 - 20), {31, 59, 106}, 3);
    expectNear(pixel(first, 30, 50), {230, 180, 40}, 2);
    // Two steps of 0.1 s later the discs have moved.
    EXPECT_NE(first.pixels(), last.pixels());
}

TEST(RenderCommand, RefusesBadUsage) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--frames", "0"}, 2},
        {{"--fps", "-1"}, 2},
        {{"--size", "10"}, 2},
        {{"--quiet=yes"}, 2},
        {{"--bogus"}, 2},
        {{"a", "b"}, 2},
        {{testsupport::fixturePath("cli")}, 1},  // themes are not rendered yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        testing::internal::CaptureStderr();
        EXPECT_EQ(themecore::runRender(c.args), c.status);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("themecore: render"), std::string::npos) << err;
    }
}

}  // namespace
