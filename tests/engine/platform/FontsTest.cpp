#include "engine/platform/Fonts.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using eng::Fonts;
using eng::TextBitmap;
using eng::TextDefinition;
using eng::TextHAlignment;
using eng::TextVAlignment;

// Columns and rows that hold any ink, as [first, last]; first > last when blank.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
constexpr uint8_t kInkThreshold = 64;

Ink inkOf(const TextBitmap& bitmap) {
    Ink ink;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.coverage[y * bitmap.width + x] >= kInkThreshold) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class FontsTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testsupport::requiredFontsPresent()); }
    Fonts& fonts_ = Fonts::getInstance();
};

TEST_F(FontsTest, FamiliesFilesAndPerGlyphFallback) {
    const std::string latin = fonts_.resolveFontFile("Arial");
    EXPECT_EQ(fonts_.faceFileForCodepoint("Arial", 'A'), latin);
    EXPECT_TRUE(
        testsupport::endsWith(fonts_.faceFileForCodepoint("Arial", U'日'), testsupport::kCjkFontFile));
    // A font named by its file is used as it is.
    EXPECT_EQ(fonts_.resolveFontFile(latin), latin);
    // A missing file falls back to the default face, and says so.
    testsupport::LogCapture log;
    // Said once per name; a fresh name each run keeps repeated runs honest.
    static int run = 0;
    const std::string missing = "fonts/missing-face-" + std::to_string(++run) + ".ttf";
    EXPECT_FALSE(fonts_.resolveFontFile(missing).empty());
    EXPECT_TRUE(log.contains("font file '" + missing + "' is not usable"));
    // No pinned face draws a private-use codepoint (U+F8FF is drawn by symbol fonts that other
    // packages bring, such as the browser of the browser tests).
    for (char32_t unused : {char32_t{0xF8FF}, char32_t{0x10FFFD}})
        EXPECT_EQ(fonts_.faceFileForCodepoint("Arial", unused), "");
}

// Font packages beside the pinned faces change what the system's configuration finds and
// nothing of what the tests draw with: a "system" configuration that adds fonts-urw-base35
// (its Type 1 symbol font covers U+F8FF), written into the build tree and read through
// FONTCONFIG_FILE, gives a face for U+F8FF; the pinned configuration gives what it gives
// without it.
TEST_F(FontsTest, OtherInstalledFontsChangeNothingPinned) {
    const std::string system = testsupport::outputPath("fontconfig-system.conf");
    {
        std::ofstream out(system);
        out << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n";
        for (const char* dir : {"/usr/share/fonts/X11/Type1", "/usr/share/fonts/type1/urw-base35",
                                "/usr/share/fonts/opentype/urw-base35"})
            out << "  <dir>" << dir << "</dir>\n";
        out << "  <cachedir>" << testsupport::outputPath("fontconfig-system-cache") << "</cachedir>\n"
            << "</fontconfig>\n";
    }
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string previous = before ? before : "";
    setenv("FONTCONFIG_FILE", system.c_str(), 1);
    struct Restore {
        const std::string& previous;
        bool had;
        ~Restore() {
            had ? setenv("FONTCONFIG_FILE", previous.c_str(), 1) : unsetenv("FONTCONFIG_FILE");
            Fonts::getInstance().useConfiguration(THEMECORE_FONT_CONFIG);
        }
    } restore{previous, before != nullptr};

    ASSERT_TRUE(fonts_.useConfiguration(""));
    EXPECT_FALSE(fonts_.faceFileForCodepoint("Arial", 0xF8FF).empty())
        << "no face covers U+F8FF in the system's configuration: install fonts-urw-base35 (scripts/setup)";

    ASSERT_TRUE(fonts_.useConfiguration(THEMECORE_FONT_CONFIG));
    EXPECT_TRUE(testsupport::endsWith(fonts_.resolveFontFile("Arial"), testsupport::kLatinFontFile));
    EXPECT_TRUE(
        testsupport::endsWith(fonts_.faceFileForCodepoint("Arial", U'日'), testsupport::kCjkFontFile));
    EXPECT_EQ(fonts_.faceFileForCodepoint("Arial", 0xF8FF), "");
    EXPECT_TRUE(testsupport::endsWith(fonts_.resolveFontFile("Sans"), testsupport::kLatinFontFile));
    EXPECT_TRUE(testsupport::endsWith(fonts_.resolveFontFile("No Such Family"), testsupport::kLatinFontFile));
}

TEST_F(FontsTest, Utf8Decoding) {
    struct Case {
        const char* bytes;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE5\x91\xA8", {0x5468}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xE5\x91", {0xFFFD, 0xFFFD}},              // cut short
        {"a\x80"
         "b",
         {'a', 0xFFFD, 'b'}},  // stray continuation byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Fonts::decodeUtf8(c.bytes), c.expected);
    }
}

TEST_F(FontsTest, LinesWrapBetweenWordsAndBetweenHanCharacters) {
    TextDefinition one{"Ag", "Arial", 20, {}};
    TextBitmap single;
    ASSERT_TRUE(fonts_.renderText(one, single));
    const int lineHeight = single.height;
    ASSERT_GT(lineHeight, 20);

    struct Case {
        const char* text;
        float wrapWidth;
        int lines;
    };
    const Case cases[] = {
        {"one\ntwo\n\nfour", 0, 4},
        {"one two three four", 0, 1},
        {"one two three four", 60, 4},  // each word alone fits, no two do
        {"one two three four", 120, 2},
        {"abcdefghijklmnopqrstuvwxyz", 60, 0},  // one long word breaks between letters (count checked below)
        {"一二三四五六", 61, 2},                // 20-pixel ideographs: three a line
        {"一二三。四五", 61, 3},  // a full stop never starts a line: "一二" / "三。四" / "五"
        {"一二「三四五", 61, 3},  // an opening bracket never ends one: "一二" / "「三四" / "五"
        {"周三 12月23日", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextBitmap bitmap;
        ASSERT_TRUE(fonts_.renderText({c.text, "Arial", 20, {c.wrapWidth, 0}}, bitmap));
        if (c.lines > 0)
            EXPECT_EQ(bitmap.lineCount, c.lines);
        else
            EXPECT_GT(bitmap.lineCount, 3);
        // Lines share one height; a Han face brings a taller one than the Latin face alone.
        EXPECT_EQ(bitmap.height % bitmap.lineCount, 0);
        EXPECT_GE(bitmap.height / bitmap.lineCount, lineHeight);
        if (c.wrapWidth > 0) {
            EXPECT_EQ(bitmap.width, static_cast<int>(c.wrapWidth));
        }
    }
}

TEST_F(FontsTest, AlignmentPlacesTheInkInTheBox) {
    constexpr int kBox = 200;
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const Case cases[] = {{TextHAlignment::Left, TextVAlignment::Top},
                          {TextHAlignment::Center, TextVAlignment::Center},
                          {TextHAlignment::Right, TextVAlignment::Bottom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        TextBitmap bitmap;
        ASSERT_TRUE(fonts_.renderText({"HH", "Arial", 20, {kBox, kBox}, c.h, c.v}, bitmap));
        ASSERT_EQ(bitmap.width, kBox);
        ASSERT_EQ(bitmap.height, kBox);
        const Ink ink = inkOf(bitmap);
        const int leftGap = ink.left, rightGap = kBox - 1 - ink.right;
        const int topGap = ink.top, bottomGap = kBox - 1 - ink.bottom;
        switch (c.h) {
            case TextHAlignment::Left:
                EXPECT_LE(leftGap, 3);
                break;
            case TextHAlignment::Center:
                EXPECT_NEAR(leftGap, rightGap, 3);
                break;
            case TextHAlignment::Right:
                EXPECT_LE(rightGap, 3);
                break;
        }
        // The line box holds ascender and descender space around the capitals.
        switch (c.v) {
            case TextVAlignment::Top:
                EXPECT_LE(topGap, 8);
                break;
            case TextVAlignment::Center:
                EXPECT_NEAR(topGap, bottomGap, 8);
                break;
            case TextVAlignment::Bottom:
                EXPECT_LE(bottomGap, 8);
                break;
        }
    }
}

TEST_F(FontsTest, EmptyTextAndBadSizes) {
    TextBitmap bitmap;
    ASSERT_TRUE(fonts_.renderText({"", "Arial", 20, {}}, bitmap));
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_EQ(bitmap.height, 0);
    ASSERT_TRUE(fonts_.renderText({"", "Arial", 20, {30, 10}}, bitmap));
    EXPECT_EQ(bitmap.width, 30);
    EXPECT_EQ(bitmap.height, 10);
    EXPECT_EQ(inkOf(bitmap).right, -1);

    testsupport::LogCapture log;
    EXPECT_FALSE(fonts_.renderText({"x", "Arial", 0, {}}, bitmap));
    EXPECT_FALSE(fonts_.renderText({"x", "Arial", -3, {}}, bitmap));
    EXPECT_TRUE(log.contains("font size 0 is not usable"));
    eng::Size size;
    ASSERT_TRUE(fonts_.measureText({"W", "Arial", 100000, {}}, size));
    EXPECT_LE(size.height, 2 * Fonts::kMaxFontSize);
    ASSERT_TRUE(fonts_.measureText({std::string(5000, 'W'), "Arial", 100, {}}, size));
    EXPECT_EQ(size.width, Fonts::kMaxBitmapSide);
}

TEST_F(FontsTest, KeptGlyphsDrawTheSamePictureAndWhiteIsTheCoverageInEveryChannel) {
    // Odd sizes no other test uses: the first picture draws its glyphs, the second takes them kept.
    const TextDefinition cases[] = {
        {"AVAV Wa fi", "Arial", 17.25f, {}},
        {"Hello 你好", "Arial", 23.5f, {}},
        {"one two three four", "Arial", 19.75f, {90, 0}, TextHAlignment::Center},
        {"HH", "Arial", 21.25f, {70, 60}, TextHAlignment::Right, TextVAlignment::Bottom},
        // Cut on every side: wider and taller than its box, centred in it.
        {"WWWW\nWWWW", "Arial", 41.5f, {30, 20}, TextHAlignment::Center, TextVAlignment::Center},
    };
    TextBitmap first, white;  // reused from case to case, as a label's storage is
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(fonts_.renderText(c, first));
        const std::size_t kept = fonts_.cachedGlyphCount();
        TextBitmap again;
        ASSERT_TRUE(fonts_.renderText(c, again));
        EXPECT_EQ(fonts_.cachedGlyphCount(), kept);
        EXPECT_EQ(again.width, first.width);
        EXPECT_EQ(again.height, first.height);
        EXPECT_EQ(again.coverage, first.coverage);
        EXPECT_GE(inkOf(first).right, 0);

        ASSERT_TRUE(fonts_.renderText(c, white, TextBitmap::Pixels::PremultipliedWhite));
        EXPECT_TRUE(white.coverage.empty());
        ASSERT_EQ(white.rgba.size(), first.coverage.size() * 4);
        EXPECT_EQ(white.lineCount, first.lineCount);
        std::size_t unlike = 0;
        for (std::size_t i = 0; i < first.coverage.size(); ++i)
            for (int k = 0; k < 4; ++k) unlike += white.rgba[i * 4 + k] != first.coverage[i];
        EXPECT_EQ(unlike, 0u);
    }
}

TEST_F(FontsTest, KeptGlyphsStayWithinTheirBudget) {
    // Large glyphs at many sizes: some 260 of them, over twice the picture bytes the cache keeps.
    constexpr const char* kText = "WMQ@#%&";
    constexpr int kGlyphs = 7;
    TextBitmap bitmap;
    const std::size_t before = fonts_.cachedGlyphCount();  // small ones of other tests
    std::size_t most = 0;
    int sizes = 0;
    for (int size = 400; size < 511; size += 3, ++sizes) {
        ASSERT_TRUE(fonts_.renderText({kText, "Arial", static_cast<float>(size), {}}, bitmap));
        most = std::max(most, fonts_.cachedGlyphCount());
    }
    const std::size_t glyphBytes = 400 * 400 / 4;  // a quarter of the em square, at the least
    ASSERT_GT(static_cast<std::size_t>(sizes * kGlyphs), Fonts::kGlyphCacheBytes / glyphBytes + kGlyphs);
    EXPECT_LE(most, before + Fonts::kGlyphCacheBytes / glyphBytes + kGlyphs);
    EXPECT_LE(most, Fonts::kGlyphCacheEntries);
}

}  // namespace
