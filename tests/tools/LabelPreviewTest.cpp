// themecore render --label STYLE --text TEXT: one animated label centred on a dark frame.
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 3> kBackdrop{16, 16, 20};

// Expects four bytes per pixel in rows from the top: in a 360x640 frame, pixel (359, 639) starts
// at byte (639 * 360 + 359) * 4 = 921596. There is no range check.
std::array<int, 3> rgbAt(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

struct Ink {
    int pixels = 0, tinted = 0;  // tinted: clearly coloured, not white or grey
    // The start values lie outside any frame, so the first ink pixel sets both; with no ink left
    // stays above right, and pixels must be checked before they are used.
    int left = 1 << 30, right = -1;
};

Ink inkOf(const eng::Image& image) {
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const auto p = rgbAt(image, x, y);
            // Ink is whatever is not exactly the backdrop, so the soft edges of glyphs count too.
            if (p == kBackdrop) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            // White blended into the backdrop differs by at most 4 between channels, so soft edges
            // stay untinted; a colour such as (200, 120, 180) has a spread of 80 and counts.
            if (spread > 60) ++ink.tinted;
        }
    return ink;
}

TEST(LabelPreview, ShowsOneLabelCentredAndAnimated) {
    const std::string out = testsupport::outputPath("label-preview");
    // Frames left by an earlier run could otherwise pass for this one's.
    std::filesystem::remove_all(out);
    ASSERT_EQ(themecore::runRender({"--label", "LeftColorFlow", "--text", "Quelm 动态文字", "--frames", "10",
                                    "--size", "360x640", "--out", out, "--quiet"}),
              0);
    eng::Image first, last;
    ASSERT_TRUE(first.initWithImageFile(out + "/frame_0000.png"));
    ASSERT_TRUE(last.initWithImageFile(out + "/frame_0009.png"));
    EXPECT_EQ(rgbAt(last, 0, 0), kBackdrop);
    EXPECT_EQ(rgbAt(last, 359, 639), kBackdrop);
    // Frame 0: the plain white text, centred; its masks still wait left of it.
    const Ink plain = inkOf(first);
    ASSERT_GT(plain.pixels, 300);
    EXPECT_EQ(plain.tinted, 0);
    // The middle of the inked columns must be within 3 pixels of 180, half the frame's width.
    EXPECT_NEAR((plain.left + plain.right) / 2.0, 180, 3);
    // 0.3 s later six ticks have moved the masks 60 points into the text from its left.
    const Ink flowing = inkOf(last);
    EXPECT_GT(flowing.tinted, 20);
    // The right half starts at the text's own middle, measured in frame 0. Tint somewhere in the
    // frame but none from here on means the colour is entering from the left.
    int tintedRight = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = (plain.left + plain.right) / 2; x < 360; ++x) {
            const auto p = rgbAt(last, x, y);
            if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60) ++tintedRight;
        }
    EXPECT_EQ(tintedRight, 0) << "the masks have not reached the right half yet";
}

// An unknown style or a missing value ends with status 2, while options that do not fit together
// end with 1.
TEST(LabelPreview, BadStylesAndUsageAreReported) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::string out = testsupport::outputPath("label-preview-bad");
    const Case cases[] = {
        {{"--label", "typewriter", "--text", "x", "--out", out}, 2, "no such label style"},
        {{"--label", "colorleftflowx", "--text", "x", "--out", out}, 2, "no such label style"},
        {{"--label", "fade", "--out", out}, 1, "needs --text TEXT"},
        {{"--text", "x", "--out", out}, 1, "goes with --label STYLE"},
        {{"some-theme", "--label", "fade", "--text", "x", "--out", out}, 1, "give no THEME"},
        {{"--label"}, 2, "needs a value STYLE"},
    };
    for (const Case& c : cases) {
        // Stderr is captured anew for each case, so a message cannot satisfy a later one.
        testing::internal::CaptureStderr();
        const int status = themecore::runRender(c.args);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args[0] << " " << c.args[1];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("themecore: "), std::string::npos) << err;
    }
}

}  // namespace
