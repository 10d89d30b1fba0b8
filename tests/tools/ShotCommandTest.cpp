/*
 * Runs the shot command on small two-coloured pictures and reads the written file back to check
 * its size and a few pixels, then runs it on bad command lines and broken inputs to check status
 * and stderr. Both tests are tables walked by a loop, with a trace naming the case at hand.
 */
#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Probe {
    int x, y;  // pixels from the top-left of the written frame
    uint8_t r, g, b;
};

struct ShotCase {
    const char* name;
    const char* picture;
    const char* out;
    const char* size;
    int width, height;
    int tolerance;  // JPEG on either side blurs colours a little
    // The probes keep clear of the seam between the halves, which falls in the middle of the frame
    // (x = 20 of 40, 16 of 32), where scaling may mix the two colours.
    std::vector<Probe> probes;
};

void expectPixel(const eng::Image& image, const Probe& p, int tolerance) {
    SCOPED_TRACE("probe at " + std::to_string(p.x) + "," + std::to_string(p.y));
    const uint8_t* px = image.getData() + (static_cast<std::size_t>(p.y) * image.getWidth() + p.x) * 4;
    EXPECT_NEAR(px[0], p.r, tolerance);
    EXPECT_NEAR(px[1], p.g, tolerance);
    EXPECT_NEAR(px[2], p.b, tolerance);
}

TEST(ShotCommand, PictureCoversTheFrameCentredKeepingItsAspect) {
    const ShotCase cases[] = {
        // 4×2, left half red: scaled ×10 it fills 40×20 exactly.
        {"png exact fit",
         "cli/halves4x2.png",
         "exact.png",
         "40x20",
         40,
         20,
         8,
         {{5, 10, 255, 0, 0}, {34, 10, 0, 0, 255}, {1, 1, 255, 0, 0}, {38, 18, 0, 0, 255}}},
        // A square frame: height decides (×20, 80×40), the middle 40 columns show, split in two.
        {"png cut at the sides",
         "cli/halves4x2.png",
         "square.png",
         "40x40",
         40,
         40,
         8,
         {{4, 20, 255, 0, 0}, {35, 20, 0, 0, 255}, {2, 1, 255, 0, 0}, {37, 38, 0, 0, 255}}},
        // A tall frame of a JPEG: ×4 gives 64×32; the middle 32 columns show.
        {"jpeg input, png output",
         "cli/halves16x8.jpg",
         "jpeg-in.png",
         "32x32",
         32,
         32,
         24,
         {{4, 16, 255, 0, 0}, {27, 16, 0, 0, 255}}},
        {"jpeg output",
         "cli/halves4x2.png",
         "out.jpg",
         "40x20",
         40,
         20,
         24,
         {{5, 10, 255, 0, 0}, {34, 10, 0, 0, 255}}},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = testsupport::outputPath(std::string("shot-") + c.out);
        // Without this a picture from an earlier run could pass for the result. A file that is not
        // there yet is no problem, as the return value is ignored.
        std::remove(out.c_str());
        ASSERT_EQ(themecore::runShot({testsupport::fixturePath(c.picture), "--out", out, "--size", c.size}),
                  0);
        eng::Image written;
        ASSERT_TRUE(written.initWithImageFile(out));
        // The size is asserted before the probes because expectPixel indexes the raw bytes without
        // a bounds check; a smaller image would be read past its end.
        ASSERT_EQ(written.getWidth(), c.width);
        ASSERT_EQ(written.getHeight(), c.height);
        for (const Probe& probe : c.probes) expectPixel(written, probe, c.tolerance);
    }
}

TEST(ShotCommand, BadUsageAndFailedJobsHaveTheirStatusAndOneErrorLine) {
    std::string picture = testsupport::fixturePath("cli/halves4x2.png");
    std::string corrupt = testsupport::outputPath("shot-corrupt.png");
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the command opens it. The name ends in .png while the content is no
    // picture, so the job fails with status 1 and not as bad usage.
    std::ofstream(corrupt) << "not a picture";
    struct ErrorCase {
        std::vector<std::string> args;
        int status;
        // The whole expected stderr, or nullptr where only the closing line of the tool is
        // checked.
        const char* message;
    } cases[] = {
        {{}, 2, "themecore: shot: missing THEME or PICTURE\n"},
        {{picture}, 2, "themecore: shot: missing --out FILE.png|FILE.jpg\n"},
        {{picture, "--out", "x.gif"},
         2,
         "themecore: shot --out: the file name must end in .png, .jpg or .jpeg: 'x.gif'\n"},
        {{picture, "--out", "x.png", "--size", "0x10"}, 2, nullptr},
        {{picture, "--out", "x.png", "--size"}, 2, "themecore: shot: option --size needs a value WxH\n"},
        {{picture, "--out", "x.png", "--frames", "3"}, 2, nullptr},
        {{"/nonexistent/p.png", "--out", "x.png"}, 1, "themecore: shot /nonexistent/p.png: no such file\n"},
        {{corrupt, "--out", testsupport::outputPath("never.png")}, 1, nullptr},
    };
    for (const ErrorCase& c : cases) {
        // The first case has no arguments, and back() on an empty vector is undefined.
        SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args.back());
        testing::internal::CaptureStderr();
        int status = themecore::runShot(c.args);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        if (c.message) {
            EXPECT_EQ(err, c.message);
        } else {
            // Engine log lines may come first; the tool's own line ends the output.
            std::size_t last = err.rfind("themecore: shot");
            ASSERT_NE(last, std::string::npos) << err;
            // The first newline after the last mention of the tool must end the output, so nothing
            // may follow its line.
            EXPECT_EQ(err.find('\n', last), err.size() - 1) << err;
        }
    }
}

}  // namespace
