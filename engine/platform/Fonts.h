#pragma once
// Turns text into a coverage bitmap: fontconfig maps a family name ("Arial") or a font file to
// a face, FreeType draws the glyphs, and a glyph the face lacks is taken from another installed
// face that has it (so Chinese inside Latin text finds a CJK face). Lays out UTF-8 with line
// breaks, wrapping at a given width (between words, and between any two CJK characters),
// horizontal and vertical alignment inside optional fixed dimensions.
#include "engine/base/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// What a text picture is made of; equal definitions give equal pictures.
struct TextDefinition {
    std::string text;
    std::string fontName;  // a family name or a font file (path or name FileUtils finds)
    float fontSize = 12;   // pixels per em
    // Zero width: each line at its natural width, no wrapping. Zero height: as tall as the text.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    bool operator==(const TextDefinition&) const = default;
};

// A text picture, rows from the top: 8-bit coverage (width × height bytes), or premultiplied
// white RGBA (each pixel's four bytes its coverage, what a label's texture holds), as asked.
// Drawing into a bitmap again reuses its storage.
struct TextBitmap {
    enum class Pixels { Coverage, PremultipliedWhite };
    int width = 0;
    int height = 0;
    Pixels pixels = Pixels::Coverage;
    std::vector<uint8_t> coverage;  // Pixels::Coverage
    std::vector<uint8_t> rgba;      // Pixels::PremultipliedWhite
    int lineCount = 0;
};

class Fonts {
  public:
    static Fonts& getInstance();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Resolves every name through this fontconfig configuration file alone instead of the
    // system's: a tool or a test pins the faces it draws with, so its pictures do not depend on
    // what else a machine has installed. An empty path goes back to the system's configuration,
    // read afresh.
    // False (and a log line) when the file does not load; the faces in use then stay. Names
    // resolved before are looked up again.
    bool useConfiguration(const std::string& configurationFile);

    // The font file for a family name or font file name; "" when nothing usable is installed.
    std::string resolveFontFile(const std::string& nameOrPath);
    // The file of the face that draws codepoint for text in fontName: the font's own face when
    // it has the glyph, else the fallback; "" when no installed face has it.
    std::string faceFileForCodepoint(const std::string& fontName, char32_t codepoint);

    // Lays the text out and draws it. False (and a log line) when no face can be loaded; an
    // empty text gives true with an empty bitmap (or blank dimensions when they are fixed).
    bool renderText(const TextDefinition& definition, TextBitmap& bitmap,
                    TextBitmap::Pixels pixels = TextBitmap::Pixels::Coverage);
    // The size renderText would produce, without drawing.
    bool measureText(const TextDefinition& definition, Size& size);

    // Limits that keep a bad theme value from asking for an enormous picture.
    static constexpr float kMaxFontSize = 512;
    static constexpr int kMaxBitmapSide = 4096;
    // Glyphs are drawn by FreeType once per face and size and kept up to this many bytes of
    // pictures (labels share their letters); past it the kept glyphs are dropped.
    static constexpr std::size_t kGlyphCacheBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kGlyphCacheEntries = 16384;
    // Glyphs kept now, for tests.
    std::size_t cachedGlyphCount();

    // Unicode scalar values of UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<char32_t> decodeUtf8(const std::string& text);
    // Scripts written without spaces, where a line may break between any two characters.
    static bool isBreakAnywhere(char32_t codepoint);

  private:
    Fonts();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
};

}  // namespace eng
