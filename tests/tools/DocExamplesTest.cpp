// The authoring guide's examples are themes (docs/examples, included into the docs by
// scripts/docs-reference): each lints silently, renders, and draws its feature where the guide
// says. The docs' generated sections are what the code makes today.
#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/DocsSections.h"
#include "tools/themecore/ThemeLinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The examples' colours (tools/assets/draw_doc_examples.py).
const std::vector<int> kSea = {20, 60, 110};
const std::vector<int> kFish = {245, 150, 40};
const std::vector<int> kFace = {235, 235, 225};
const std::vector<int> kHand = {30, 30, 40};
const std::vector<int> kDigit = {250, 210, 80};
constexpr int kTolerance = 12;
// 720 x 1280 designs shown at 270 x 480: design units times 0.375.
constexpr int kWidth = 270, kHeight = 480;
constexpr double kScale = 0.375;

std::string example(const std::string& name) {
    return (fs::path(THEMECORE_SOURCE_DIR) / "docs" / "examples" / name).string();
}

std::vector<int> pixel(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

bool near(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > kTolerance) return false;
    return true;
}

// Pixels of the box that are not the sea.
int drawnIn(const eng::Image& image, int x0, int y0, int x1, int y1) {
    int drawn = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) drawn += !near(pixel(image, x, y), kSea);
    return drawn;
}

// Frame `frame` of the example rendered at 270 x 480.
eng::RefPtr<eng::Image> rendered(const std::string& name, int frame, std::vector<std::string> extra = {}) {
    const std::string out = testsupport::outputPath("doc-examples/" + name);
    fs::remove_all(out);
    std::vector<std::string> args = {example(name), "--frames", std::to_string(frame + 1),
                                     "--size",      "270x480",  "--out",
                                     out,           "--quiet",  "--strict"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(themecore::runRender(args), 0);
    char file[32];
    std::snprintf(file, sizeof file, "/frame_%04d.png", frame);
    eng::RefPtr<eng::Image> image(eng::Image::create());
    EXPECT_TRUE(image->initWithImageFile(out + file));
    return image;
}

TEST(DocExamples, EveryExampleLintsSilently) {
    std::size_t examples = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(THEMECORE_SOURCE_DIR) / "docs" / "examples")) {
        if (!entry.is_directory()) continue;
        ++examples;
        const std::vector<themecore::LintFinding> findings =
            themecore::ThemeLinter(entry.path().string()).run();
        for (const themecore::LintFinding& finding : findings)
            ADD_FAILURE() << entry.path().filename().string() << ": " << themecore::lintFindingLine(finding);
    }
    EXPECT_EQ(examples, 3u);
}

TEST(DocExamples, FirstThemeShowsTheFishByItsTopLeftCornerAndTheTextByItsCentre) {
    const eng::RefPtr<eng::Image> picture = rendered("first-theme", 0);
    const eng::Image& frame = *picture;
    ASSERT_EQ(frame.getWidth(), kWidth);
    // The fish's top-left corner at (0.2, 0.5) of the screen; a 48 x 32 cell in design units.
    const int left = static_cast<int>(0.2 * kWidth), top = static_cast<int>(0.5 * kHeight);
    EXPECT_TRUE(
        near(pixel(frame, left + static_cast<int>(20 * kScale), top + static_cast<int>(18 * kScale)), kFish));
    EXPECT_TRUE(near(pixel(frame, left - 4, top - 4), kSea));
    // "Hello" centred on (0.5, 0.15).
    const int cx = kWidth / 2, cy = static_cast<int>(0.15 * kHeight);
    EXPECT_GT(drawnIn(frame, cx - 30, cy - 10, cx + 30, cy + 10), 40);
    EXPECT_EQ(drawnIn(frame, 0, cy + 40, kWidth, top - 10), 0);
}

TEST(DocExamples, BubblesRiseFromTheEmitterOnceTheyHaveSize) {
    EXPECT_EQ(drawnIn(*rendered("bubbles", 0), 0, 0, kWidth, kHeight), 0);
    // After two seconds bubbles stand above the emitter at 0.92 of the height.
    EXPECT_GT(drawnIn(*rendered("bubbles", 60), 0, 0, kWidth, static_cast<int>(0.85 * kHeight)), 100);
}

TEST(DocExamples, ClockPartsStandByTheirAnchors) {
    const eng::RefPtr<eng::Image> picture = rendered("clock", 0, {"--time", "2026-03-09T10:08:30"});
    const eng::Image& frame = *picture;
    // The composite's origin at (0.5, 0.4); the face's top-left at (-120, -120) design units.
    const double ox = 0.5 * kWidth, oy = 0.4 * kHeight;
    EXPECT_TRUE(near(pixel(frame, static_cast<int>(ox + 25), static_cast<int>(oy + 25)), kFace));
    EXPECT_TRUE(near(pixel(frame, static_cast<int>(ox - 120 * kScale) - 3, static_cast<int>(oy)), kSea));
    // The hour hand turns about its pivot at the origin: at 10:08 it points at 10 o'clock.
    const double angle = (10 + 8 / 60.0) / 12 * 2 * M_PI;
    const double along = 15;
    EXPECT_TRUE(near(pixel(frame, static_cast<int>(ox + along * std::sin(angle)),
                           static_cast<int>(oy - along * std::cos(angle))),
                     kHand));
    // The digits stand on their bottom-left corner at (-60, 200): "10:08" is five cells of 24.
    const int left = static_cast<int>(ox - 60 * kScale), bottom = static_cast<int>(oy + 200 * kScale);
    int digits = 0;
    for (int y = bottom - static_cast<int>(40 * kScale); y < bottom; ++y)
        for (int x = left; x < left + static_cast<int>(5 * 24 * kScale); ++x)
            digits += near(pixel(frame, x, y), kDigit);
    EXPECT_GT(digits, 30);
    EXPECT_EQ(drawnIn(frame, left - 20, bottom + 2, left + 60, bottom + 30), 0);
}

// The generated sections (the schema reference, the modifier table, the examples) are what
// the code and docs/examples make now: run scripts/docs-reference after changing either.
TEST(DocExamples, GeneratedSectionsOfTheDocsAreCurrent) {
    std::size_t sections = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(THEMECORE_SOURCE_DIR) / "docs")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string regenerated, why;
        ASSERT_TRUE(themecore::regenerateDocSections(text.str(), THEMECORE_SOURCE_DIR, regenerated, why))
            << why;
        EXPECT_TRUE(regenerated == text.str())
            << entry.path().filename().string() << " differs from what scripts/docs-reference makes";
        for (std::size_t at = text.str().find("<!-- generated: "); at != std::string::npos;
             at = text.str().find("<!-- generated: ", at + 1))
            ++sections;
    }
    EXPECT_GE(sections, 5u);
}

}  // namespace
