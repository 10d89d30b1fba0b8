// themecore render --particle FILE.plist: one definition file centred on a dark frame.
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Expects four bytes per pixel in rows from the top, and does no range check: in a frame 200 wide,
// (100, 150) starts at byte (150 * 200 + 100) * 4 = 120400.
std::array<int, 3> rgbAt(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

// Probes single pixels of the first and last frames, so it depends on the 200x300 size, whose
// centre is (100, 150).
TEST(ParticlePreview, ShowsTheFileCentredOnADarkFrame) {
    const std::string out = testsupport::outputPath("particle-preview");
    // Cleared first so that frames of an earlier run cannot be read in place of new ones.
    std::filesystem::remove_all(out);
    ASSERT_EQ(themecore::runRender({"--particle", testsupport::fixturePath("particles/fire_gravity.plist"),
                                    "--frames", "31", "--size", "200x300", "--out", out, "--quiet"}),
              0);
    eng::Image last;
    // Numbering starts at 0, so the last of 31 frames is 30.
    ASSERT_TRUE(last.initWithImageFile(out + "/frame_0030.png"));
    ASSERT_EQ(last.getWidth(), 200);
    ASSERT_EQ(last.getHeight(), 300);
    // The corners show the backdrop; the emitter, moved to the centre, burns orange and its
    // particles rise above it (the file's angle is 90°, its gravity points up).
    EXPECT_EQ(rgbAt(last, 0, 0), (std::array<int, 3>{16, 16, 20}));
    EXPECT_EQ(rgbAt(last, 199, 299), (std::array<int, 3>{16, 16, 20}));
    const auto centre = rgbAt(last, 100, 150);
    EXPECT_GT(centre[0], 200);
    // Strong red alone would also fit white; a lead of more than 100 over blue makes it a warm
    // colour.
    EXPECT_GT(centre[0], centre[2] + 100);
    // Rows count downwards, so 110 is 40 pixels above the emitter. The backdrop's red is 16, far
    // too low to pass.
    EXPECT_GT(rgbAt(last, 100, 110)[0], 100) << "flames above the emitter";
    EXPECT_EQ(rgbAt(last, 100, 240), (std::array<int, 3>{16, 16, 20})) << "nothing falls far below it";
    // Frame 0 is drawn before any time passed: nothing has been emitted yet.
    eng::Image first;
    ASSERT_TRUE(first.initWithImageFile(out + "/frame_0000.png"));
    EXPECT_EQ(rgbAt(first, 100, 150), (std::array<int, 3>{16, 16, 20}));
}

// A file that is missing or cannot be used, or a theme given beside it, ends with status 1; an
// option with no value or an empty one ends with 2.
TEST(ParticlePreview, BadFilesAndUsageAreReported) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::string out = testsupport::outputPath("particle-preview-bad");
    const Case cases[] = {
        {{"--particle", testsupport::fixturePath("particles/nowhere.plist"), "--out", out},
         1,
         "no such file"},
        {{"--particle", testsupport::fixturePath("particles/no_max_particles.plist"), "--out", out},
         1,
         "not a readable particle definition file"},
        {{"some-theme", "--particle", testsupport::fixturePath("particles/fire_gravity.plist"), "--out", out},
         1,
         "give no THEME"},
        {{"--particle"}, 2, "needs a value FILE.plist"},
        {{"--particle="}, 2, "empty file name"},
    };
    for (const Case& c : cases) {
        // Each case gets its own capture, ended before the checks, so the text examined belongs to
        // this run alone.
        testing::internal::CaptureStderr();
        int status = themecore::runRender(c.args);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // The program's name must appear as well as the reason.
        EXPECT_NE(err.find("themecore: "), std::string::npos) << err;
    }
}

}  // namespace
