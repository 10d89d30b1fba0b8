/*
 * Runs the render command in-process and checks its exit status, the PNG frames it leaves and its
 * error text. Frames are loaded back with eng::Image, so the tests compare pixels rather than file
 * bytes. Each rendering test clears its own output folder first, which keeps frames of an earlier
 * run from passing for new ones.
 */
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Red, green and blue without alpha. The caller must keep x and y inside the image, as nothing
// here checks them.
std::vector<int> pixel(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

// Both vectors need at least three entries, as pixel returns. Each channel is compared by itself,
// so the message tells which one is off.
void expectNear(const std::vector<int>& actual, const std::vector<int>& expected, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST(RenderCommand, WritesNumberedFramesOfATheme) {
    // The frozen copy of the earlier sample theme: the shipped themes may change.
    std::string dir = testsupport::outputPath("render-default");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--frames", "3", "--fps", "10",
                                    "--size", "60x100", "--out", dir, "--quiet"}),
              0);
    eng::Image first, last;
    ASSERT_TRUE(first.initWithImageFile(dir + "/frame_0000.png"));
    ASSERT_TRUE(last.initWithImageFile(dir + "/frame_0002.png"));
    // Numbering starts at 0, so three frames end at 0002.
    EXPECT_FALSE(std::filesystem::exists(dir + "/frame_0003.png"));
    ASSERT_EQ(first.getWidth(), 60);
    ASSERT_EQ(first.getHeight(), 100);
    // The gradient background reaches the bottom of the frame: teal there, not black.
    expectNear(pixel(first, 30, 99), {20, 117, 117}, 8);
}

// Frames are lossless at every zlib level: the level trades time for size only.
TEST(RenderCommand, WritesTheSameFramesAtEveryPngLevel) {
    // Renders one frame with the given extra options, loads it into frame and returns the size of
    // its file. The level is part of the folder name, so the three renders do not overwrite each
    // other.
    const auto render = [](const std::vector<std::string>& level, eng::Image& frame) {
        const std::string dir =
            testsupport::outputPath("render-png-level" + (level.empty() ? "" : level.back()));
        std::filesystem::remove_all(dir);
        std::vector<std::string> args = {testsupport::fixturePath("scene/default"),
                                         "--frames",
                                         "1",
                                         "--size",
                                         "60x100",
                                         "--out",
                                         dir,
                                         "--quiet"};
        args.insert(args.end(), level.begin(), level.end());
        EXPECT_EQ(themecore::runRender(args), 0);
        const std::string file = dir + "/frame_0000.png";
        EXPECT_TRUE(frame.initWithImageFile(file));
        return std::filesystem::file_size(file);
    };
    eng::Image fast, stored, smallest;
    // Without the option the default level applies; its size is not compared, just its pixels.
    render({}, fast);
    const auto storedBytes = render({"--png-level", "0"}, stored);
    const auto smallestBytes = render({"--png-level", "9"}, smallest);
    // The lengths must agree first, since memcmp reads that many bytes from both images.
    ASSERT_EQ(fast.getDataLen(), stored.getDataLen());
    ASSERT_EQ(fast.getDataLen(), smallest.getDataLen());
    EXPECT_EQ(0, std::memcmp(fast.getData(), stored.getData(), fast.getDataLen()));
    EXPECT_EQ(0, std::memcmp(fast.getData(), smallest.getData(), fast.getDataLen()));
    // Level 0 stores the data without compressing it, so level 9 has to be smaller. This shows
    // that the option reaches the encoder, which equal pixels alone would not.
    EXPECT_LT(smallestBytes, storedBytes);
}

// Status 2 stands for arguments that are refused, such as a level outside 0 to 9, a value given to
// a plain switch or a second theme folder. Status 1 is for good arguments with a folder that holds
// no theme.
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
        {{"--png-level", "10"}, 2},
        {{"--png-level", "-1"}, 2},
        {{"--png-level", "fast"}, 2},
        {{"a", "b"}, 2},
        {{testsupport::fixturePath("cli")}, 1},  // a directory without lwp.xml
    };
    for (const Case& c : cases) {
        // Names the case by its first argument, so no case may have an empty list.
        SCOPED_TRACE(c.args.front());
        testing::internal::CaptureStderr();
        EXPECT_EQ(themecore::runRender(c.args), c.status);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("themecore: render"), std::string::npos) << err;
    }
}

}  // namespace
