/*
 * Renders labels into a small headless view and inspects the pixels read back. Each test adds one
 * label to a scene with a plain background, steps the director by one frame and compares the
 * result with a stored reference picture. The text tests also treat pixels that differ from the
 * background as ink and check where it lies against the label's content size; the digit test
 * probes single pixels of known cells. Coordinates are GL points with y up, flipped when a pixel
 * is looked up.
 */
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/GLView.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::Vec2;
using testsupport::Rgba;

constexpr int kWidth = 256;
constexpr int kHeight = 96;
// Has to equal the colour of the layer added in SetUp, because ink is defined as a difference from
// it.
const Rgba kBackground{0, 0, 64, 255};

struct LabelRenderTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = nullptr;
    eng::Scene* scene = nullptr;

    void SetUp() override {
        // Glyph shapes and line breaks depend on the font files; a fatal failure here keeps the
        // test body from running without them.
        ASSERT_TRUE(testsupport::requiredFontsPresent());
        view = testsupport::ensureHeadlessGL(kWidth, kHeight);
        ASSERT_NE(view, nullptr) << "headless EGL is not available";
        // The director is shared between tests, so what an earlier one left is cleared before the
        // new view and scene go in.
        director->reset();
        director->setOpenGLView(view);
        scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B{0, 0, 64, 255}));
        director->runWithScene(scene);
    }
    // googletest calls this even after a fatal failure in SetUp, so it may run with no view or
    // scene in place.
    void TearDown() override {
        director->reset();
        director->setOpenGLView(nullptr);
    }
    // Advances the director by one frame and then reads the view back, so a label must be in the
    // scene before the call.
    std::vector<uint8_t> drawFrame() {
        director->stepFrame(1.0f / 30);
        std::vector<uint8_t> pixels;
        view->readPixels(pixels);
        return pixels;
    }
    // GL points (y up) to rows from the top.
    static Rgba at(const std::vector<uint8_t>& pixels, int x, int yUp) {
        // Row 0 of the picture is the top, so yUp = 0 maps to row 95.
        return testsupport::pixelAt(pixels, kWidth, x, kHeight - 1 - yUp);
    }
    // The box (GL points, y up) holding every pixel that differs from the background.
    struct Box {
        // Starts inverted, so the first ink pixel sets all four sides. Without ink, right and top
        // stay -1 and pixels stays 0.
        int left = kWidth, right = -1, bottom = kHeight, top = -1;
        int pixels = 0;
    };
    static Box inkBox(const std::vector<uint8_t>& pixels) {
        Box box;
        // The tolerance of 24 keeps pixels that are close to the background, such as faint glyph
        // edges, out of the box.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!testsupport::near(at(pixels, x, y), kBackground, 24)) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
                    ++box.pixels;
                }
        return box;
    }
    // The label's content rectangle when centred in the frame: the ink must lie inside it.
    static void expectInkInsideCentredBox(const Box& ink, const eng::Size& size) {
        const float left = (kWidth - size.width) / 2, bottom = (kHeight - size.height) / 2;
        // Limits are cut to whole pixels: a label 201 wide has its left edge at 27.5, so ink may
        // start at column 27 and reach column 228.
        EXPECT_GE(ink.left, static_cast<int>(left));
        EXPECT_LE(ink.right, static_cast<int>(left + size.width));
        EXPECT_GE(ink.bottom, static_cast<int>(bottom));
        EXPECT_LE(ink.top, static_cast<int>(bottom + size.height));
    }
};

TEST_F(LabelRenderTest, AsciiLabelTintedByItsColour) {
    eng::LabelTTF* label = eng::LabelTTF::create("Hello, World 12:45", "Arial", 28);
    ASSERT_NE(label, nullptr);
    label->setColor(eng::Color3B{255, 200, 0});
    label->setPosition(Vec2{kWidth / 2.0f, kHeight / 2.0f});
    scene->addChild(label);
    eng::Size measured;
    // Measuring the label's own text definition must give the size the label took for itself.
    ASSERT_TRUE(eng::Fonts::getInstance().measureText(label->getTextDefinition(), measured));
    EXPECT_EQ(label->getContentSize(), measured);
    EXPECT_EQ(label->getLineCount(), 1);

    const auto pixels = drawFrame();
    const Box ink = inkBox(pixels);
    // Fatal, because the box has no meaning without ink.
    ASSERT_GT(ink.pixels, 200);
    expectInkInsideCentredBox(ink, measured);
    // Text spans most of its box; full coverage shows the label's colour exactly.
    EXPECT_GT(ink.right - ink.left, measured.width * 0.9f);
    // Glyph edges blend with the background, so only pixels wholly inside a stroke count, and a
    // minimum is asked for instead of an exact number.
    int full = 0;
    for (int y = ink.bottom; y <= ink.top; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if (testsupport::near(at(pixels, x, y), Rgba{255, 200, 0, 255}, 2)) ++full;
    EXPECT_GT(full, 50);
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "label_ascii.png"));
}

TEST_F(LabelRenderTest, ChineseDateLabelUsesTheCjkFace) {
    const std::string text = "周三 12月23日";
    for (char32_t c : eng::Fonts::decodeUtf8(text)) {
        // A space draws no ink, so the face it comes from is left unchecked.
        if (c == ' ') continue;
        const std::string face = eng::Fonts::getInstance().faceFileForCodepoint("Arial", c);
        // A line-breaking query serves here to tell Han characters from digits: 周 must come from
        // the CJK font and 1 from the Latin one, although Arial is asked for in both cases.
        const bool han = eng::Fonts::isBreakAnywhere(c);
        EXPECT_TRUE(
            testsupport::endsWith(face, han ? testsupport::kCjkFontFile : testsupport::kLatinFontFile))
            << "U+" << std::hex << static_cast<unsigned>(c) << " from " << face;
    }
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", 32);
    ASSERT_NE(label, nullptr);
    label->setPosition(Vec2{kWidth / 2.0f, kHeight / 2.0f});
    scene->addChild(label);

    const auto pixels = drawFrame();
    const Box ink = inkBox(pixels);
    ASSERT_GT(ink.pixels, 300);
    expectInkInsideCentredBox(ink, label->getContentSize());
    // Nothing is drawn left of the label's box.
    const float left = (kWidth - label->getContentSize().width) / 2;
    // Two pixels out stays clear of a fractional left edge, and a tolerance of 0 rejects even a
    // faint glyph edge.
    EXPECT_TRUE(testsupport::near(at(pixels, static_cast<int>(left) - 2, kHeight / 2), kBackground, 0));
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "label_chinese.png"));
}

TEST_F(LabelRenderTest, WrappedLabelCentresEachLine) {
    // Limits the width only; the height of 0 passed below leaves the label free to grow with its
    // lines.
    constexpr float kWrap = 200;
    eng::LabelTTF* label = eng::LabelTTF::create("The quick brown fox jumps over the lazy dog", "Arial", 20,
                                                 eng::Size{kWrap, 0}, eng::TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setPosition(Vec2{kWidth / 2.0f, kHeight / 2.0f});
    scene->addChild(label);
    eng::Size oneLine;
    // One line in the same font and size gives the line height, used below to predict the label's
    // height and to cut the frame into lines.
    ASSERT_TRUE(eng::Fonts::getInstance().measureText({"Ag", "Arial", 20, {}}, oneLine));
    ASSERT_EQ(label->getLineCount(), 3);  // "The quick brown fox" / "jumps over the lazy" / "dog"
    // The width is the whole wrapping width and not that of the longest line.
    EXPECT_EQ(label->getContentSize(), (eng::Size{kWrap, 3 * oneLine.height}));

    const auto pixels = drawFrame();
    expectInkInsideCentredBox(inkBox(pixels), label->getContentSize());
    // Every line's ink is centred on the frame's middle column.
    const int top = static_cast<int>((kHeight + label->getContentSize().height) / 2);
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        int left = kWidth, right = -1;
        // With a line height of 23, for example, top is 82 and the three lines cover rows 82 to
        // 60, 59 to 37 and 36 to 14, without a gap or an overlap.
        const int lineTop = top - line * static_cast<int>(oneLine.height);
        for (int y = lineTop - static_cast<int>(oneLine.height) + 1; y <= lineTop; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!testsupport::near(at(pixels, x, y), kBackground, 24))
                    left = std::min(left, x), right = std::max(right, x);
        // Also fails for a line without ink, since left then stays 256 and right stays -1.
        ASSERT_LT(left, right);
        // A few pixels of slack, because the ink of a line need not fill its measured width evenly
        // on both sides.
        EXPECT_NEAR((left + right) / 2.0, kWidth / 2.0, 3);
    }
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "label_wrapped.png"));
}

// Cells of the fixture picture: 10 × 16, colour PALETTE[k] for cell k (see make_digit_atlas.py).
constexpr int kCellW = 10, kCellH = 16;
// Indexed by the character minus '0', so the last entry, 10, belongs to ':'. The order has to
// match the cells of the picture.
const Rgba kPalette[] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},   {255, 255, 0, 255},
                         {255, 0, 255, 255}, {0, 255, 255, 255},   {255, 128, 0, 255}, {128, 0, 255, 255},
                         {0, 128, 255, 255}, {255, 255, 255, 255}, {128, 255, 0, 255}};

TEST_F(LabelRenderTest, DigitAtlasDrawsOneCellPerCharacter) {
    const std::string text = "12:45";
    eng::LabelAtlas* atlas =
        eng::LabelAtlas::create(text, testsupport::fixturePath("labels/digits.png"), kCellW, kCellH, '0');
    ASSERT_NE(atlas, nullptr);
    constexpr int kX = 40, kY = 20, kScale = 3;
    // With the anchor at the bottom left corner, scaling grows the label to the right and upwards
    // only, so cell i starts at x = 40 + 30 × i.
    atlas->setAnchorPoint(Vec2{0, 0});
    atlas->setPosition(Vec2{kX, kY});
    atlas->setScale(kScale);
    scene->addChild(atlas);
    // The content size is in unscaled points; the scale of 3 does not enter it.
    EXPECT_EQ(atlas->getContentSize(), (eng::Size{5 * kCellW, kCellH}));

    const auto pixels = drawFrame();
    // A lit pixel of each character (cell coordinates, y from the top) and one that stays dark.
    struct Probe {
        int litX, litY, darkX, darkY;
    };
    // One row for each character of "12:45", so the table has to change together with the text or
    // the picture.
    const Probe probes[] = {{8, 4, 4, 1}, {4, 1, 8, 10}, {4, 4, 4, 7}, {4, 7, 4, 1}, {4, 1, 8, 4}};
    for (std::size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        const int cell = text[i] - '0';
        // A cell pixel covers 3 × 3 screen pixels, and the + 1 picks the middle one. For i = 1, cx
        // = 4, cy = 1 that is x = 40 + 14 × 3 + 1 = 83 and y = 20 + 14 × 3 + 1 = 63.
        auto screen = [&](int cx, int cy) {
            return at(pixels, kX + (static_cast<int>(i) * kCellW + cx) * kScale + 1,
                      kY + (kCellH - 1 - cy) * kScale + 1);
        };
        EXPECT_TRUE(testsupport::near(screen(probes[i].litX, probes[i].litY), kPalette[cell], 4));
        EXPECT_TRUE(testsupport::near(screen(probes[i].darkX, probes[i].darkY), kBackground, 4));
    }
    EXPECT_TRUE(testsupport::near(at(pixels, kX - 2, kY + 10), kBackground, 0));
    // The last cell ends at 40 + 5 × 10 × 3 = 190, so this column lies just beyond it and must be
    // untouched background.
    EXPECT_TRUE(testsupport::near(at(pixels, kX + 5 * kCellW * kScale + 1, kY + 10), kBackground, 0));
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "label_atlas_digits.png"));
}

}  // namespace
