/*
 * Turns a text definition into a picture or a size in two passes. layout() decodes the text, finds
 * a face and glyph for each character, folds in kerning, breaks paragraphs into lines and settles
 * the size; draw() walks those lines with a pen and merges cached glyph coverage into the target.
 * Names become faces through resolve() and, for characters the first face lacks, fallbackFor();
 * both remember their answers. Public methods that touch this state take the mutex, and the Impl
 * helpers rely on it because they never lock. Horizontal positions stay in 26.6 fixed point, 64
 * units to the pixel, until a glyph is placed.
 */
#include "engine/platform/Fonts.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>

namespace eng {

namespace {

constexpr const char* kTag = "fonts";
// Used for an empty name and in place of a font file that cannot be used. It is matched like
// another family, so the font configuration decides which face it gives.
constexpr const char* kDefaultFamily = "sans-serif";
constexpr char32_t kReplacementCharacter = 0xFFFD;
// Horizontal tab: drawn as this many spaces.
constexpr int kTabSpaces = 4;

// Separates files from family names: "fonts/Title" and "Title.TTF" are files, "Noto Sans" is a
// family. A dot alone is not enough, so "My.Font" is still a family.
bool looksLikeFontFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return true;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // a plain char can give for bytes from 0x80 up.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == "ttf" || extension == "otf" || extension == "ttc";
}

// These can end a line and are trimmed there. U+00A0 is not among them, so it neither offers a
// break by itself nor is trimmed.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Rounds 26.6 up to whole pixels: 64 gives 1, 65 gives 2.
long ceilPixels(long value26_6) {
    return (value26_6 + 63) >> 6;
}

}  // namespace

// The state behind the public interface. Faces stay open until the destructor, so an FT_Face can
// be a key in faceSizes and glyphCache and a plain pointer in a Layout. Closing one earlier would
// mean dropping its entries from both maps, or a new face at the same address would inherit them.
struct Fonts::Impl {
    FT_Library library = nullptr;
    bool fontconfigReady = false;
    // The configuration names resolve through; nullptr: the system's (fontconfig's current one).
    FcConfig* config = nullptr;
    std::map<std::string, FT_Face> faces;         // by file; nullptr when it would not open
    // FreeType keeps one current size per face, shared by all its users. This map mirrors it, so
    // sizes must be changed through setSize().
    std::map<FT_Face, long> faceSizes;            // the char size (26.6) each face is set to
    // An empty file records that nothing was found, so the search and its error are not repeated
    // until useConfiguration() clears the map.
    std::map<std::string, std::string> resolved;  // font name to file
    std::map<std::pair<std::string, char32_t>, std::string> fallbacks;  // (family, codepoint) to file
    // Per family, the fallback faces found so far, in the order found: tried before asking
    // fontconfig again, which costs far more than a glyph lookup (long CJK texts).
    std::map<std::string, std::vector<std::string>> fallbackFaces;
    // Keeps a text that is drawn often from logging the same codepoint each time.
    std::set<char32_t> reportedMissing;

    // A glyph as FreeType loads and draws it at one size: drawing the outline is most of the
    // cost of a text picture, and labels repeat their letters.
    struct GlyphKey {
        FT_Face face = nullptr;
        long size26_6 = 0;
        FT_UInt index = 0;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& key) const {
            std::size_t h = std::hash<const void*>()(key.face);
            h = h * 31 + std::hash<long>()(key.size26_6);
            return h * 31 + std::hash<FT_UInt>()(key.index);
        }
    };
    struct CachedGlyph {
        bool loaded = false;  // FreeType loaded it; an unloadable glyph has no advance and no ink
        long advance = 0;     // 26.6, without kerning
        // left runs from the pen to the bitmap's first column, top from the baseline up to its
        // first row.
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;  // rows × width
    };
    std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphCache;
    std::size_t glyphCacheBytes = 0;

    // The glyph at the face's current size, which the caller has set to size26_6. The
    // reference holds until the next call.
    const CachedGlyph& cachedGlyph(FT_Face face, long size26_6, FT_UInt index) {
        const GlyphKey key{face, size26_6, index};
        auto it = glyphCache.find(key);
        if (it != glyphCache.end()) return it->second;
        CachedGlyph glyph;
        // Embedded bitmaps are skipped so that the glyph comes from its outline and can be
        // rendered to grey below. A failed load is cached as well, so it is not tried again for
        // each letter.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
            glyph.loaded = true;
            glyph.advance = face->glyph->advance.x;
            const FT_GlyphSlot slot = face->glyph;
            // If this fails the glyph keeps its advance but has no ink, so the letters after it
            // stay in place.
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
                slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const FT_Bitmap& bitmap = slot->bitmap;
                glyph.left = slot->bitmap_left;
                glyph.top = slot->bitmap_top;
                glyph.width = static_cast<int>(bitmap.width);
                glyph.rows = static_cast<int>(bitmap.rows);
                glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
                // Copied row by row because FreeType's pitch, the step between rows, can differ
                // from the width. The cached copy is packed, which lets blit() index it as row *
                // width.
                for (int row = 0; row < glyph.rows; ++row)
                    std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width,
                                bitmap.buffer + static_cast<long>(row) * bitmap.pitch, glyph.width);
            }
        }
        const std::size_t bytes = glyph.coverage.size() + sizeof(CachedGlyph);
        // The whole cache goes at once, with no ordering by age. Clearing must come before the
        // insert, or the reference returned below would dangle. The struct's size is counted too:
        // a 20 × 30 glyph adds 600 bytes plus sizeof(CachedGlyph), and a space still adds the
        // latter.
        if (glyphCacheBytes + bytes > kGlyphCacheBytes || glyphCache.size() >= kGlyphCacheEntries) {
            glyphCache.clear();
            glyphCacheBytes = 0;
        }
        glyphCacheBytes += bytes;
        return glyphCache.emplace(key, std::move(glyph)).first->second;
    }

    struct Glyph {
        FT_Face face = nullptr;
        FT_UInt index = 0;
        char32_t codepoint = 0;
        long advance = 0;  // 26.6, including kerning against the glyph before
    };
    struct Line {
        std::vector<Glyph> glyphs;
        long width = 0;  // 26.6
    };
    struct Layout {
        std::vector<Line> lines;
        // Shared by all lines: with ascent 12 and descent 4 the baselines lie 12, 28 and 44 pixels
        // below the top of the text.
        long ascent = 0, descent = 0;  // whole pixels
        int width = 0, height = 0;
        long size26_6 = 0;
    };

    // Faces go before the library, because FT_Done_FreeType also frees the faces that are still
    // open and closing them afterwards would touch freed memory.
    ~Impl() {
        for (auto& [file, face] : faces)
            if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
        // fontconfig's own state lives for the process; FcFini would tear down what other
        // users in the process may still hold.
    }

    // Opens a file's face 0 once and remembers the outcome. A failure is kept as nullptr, so a bad
    // file logs one error and is not tried again, even after useConfiguration(). The map owns the
    // face; callers must not close it.
    FT_Face faceForFile(const std::string& file) {
        if (file.empty()) return nullptr;
        auto it = faces.find(file);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            ENG_LOG_ERROR(kTag, "cannot open font file %s", file.c_str());
            face = nullptr;
        } else if (!FT_IS_SCALABLE(face)) {
            ENG_LOG_ERROR(kTag, "font file %s has no outlines", file.c_str());
            FT_Done_Face(face);
            face = nullptr;
        }
        faces.emplace(file, face);
        return face;
    }

    // fontconfig returns the closest installed face, not an exact match, so an unknown family can
    // still give a file. Empty means fontconfig did not start or found nothing.
    std::string matchFamily(const std::string& family) {
        if (!fontconfigReady) return {};
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!pattern) return {};
        // The order is fontconfig's: first the configuration's rules and aliases, then defaults
        // for what is still unset, then the match.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        std::string file;
        FcChar8* path = nullptr;
        // path points into match, so it has to be copied before match is destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return file;
    }

    // Maps a name to a file that faceForFile() can open, or to "". A file that is missing or will
    // not open falls back to the default family, and that answer is stored under the name asked
    // for, so the warning comes once.
    std::string resolve(const std::string& nameOrPath) {
        const std::string name = nameOrPath.empty() ? kDefaultFamily : nameOrPath;
        auto it = resolved.find(name);
        if (it != resolved.end()) return it->second;
        std::string file;
        if (looksLikeFontFile(name)) {
            file = FileUtils::getInstance().fullPathForFilename(name);
            if (file.empty() || !faceForFile(file)) {
                ENG_LOG_WARN(kTag, "font file '%s' is not usable; using the default face", name.c_str());
                file = matchFamily(kDefaultFamily);
            }
        } else {
            file = matchFamily(name);
        }
        // A family's file is opened here for the first time; for a font file this is a lookup in
        // faces. Either way, a non-empty result names a face that opened.
        if (!file.empty() && !faceForFile(file)) file.clear();
        if (file.empty()) ENG_LOG_ERROR(kTag, "no font found for '%s'", name.c_str());
        resolved.emplace(name, file);
        return file;
    }

    // An installed face that has the codepoint, preferring what fontconfig ranks closest to family.
    std::string fallbackFor(const std::string& family, char32_t codepoint) {
        const auto key = std::make_pair(family, codepoint);
        auto it = fallbacks.find(key);
        if (it != fallbacks.end()) return it->second;
        std::string file;
        auto& known = fallbackFaces[family];
        // The first known face with the glyph wins, so the answer can depend on which codepoints
        // were asked for earlier. Neighbouring characters of one script tend to share a face this
        // way.
        for (const std::string& candidate : known) {
            FT_Face face = faceForFile(candidate);
            if (face && FT_Get_Char_Index(face, codepoint) != 0) {
                fallbacks.emplace(key, candidate);
                return candidate;
            }
        }
        if (fontconfigReady) {
            // A file name says nothing as a family, so fonts given by file start from an empty
            // pattern and the configuration's defaults rank the faces.
            FcPattern* pattern = looksLikeFontFile(family)
                                     ? FcPatternCreate()
                                     : FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
            FcCharSet* wanted = FcCharSetCreate();
            FcCharSetAddChar(wanted, codepoint);
            FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // The wanted charset influences the ranking but does not filter it, so the loop tests
            // each face for the codepoint and stops at the first that passes.
            FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
            for (int i = 0; set && i < set->nfont && file.empty(); ++i) {
                FcCharSet* charset = nullptr;
                FcChar8* path = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
                if (!FcCharSetHasChar(charset, codepoint)) continue;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
                std::string candidate = reinterpret_cast<char*>(path);
                // The glyph is looked up in the opened face too, since this is the face layout()
                // takes its index from.
                FT_Face face = faceForFile(candidate);
                if (face && FT_Get_Char_Index(face, codepoint) != 0) file = candidate;
            }
            if (set) FcFontSetDestroy(set);
            FcCharSetDestroy(wanted);
            FcPatternDestroy(pattern);
        }
        // No duplicates get in: a known face with this glyph would have returned above. An empty
        // answer goes into fallbacks as well, so a codepoint no face has costs one search.
        if (!file.empty()) known.push_back(file);
        fallbacks.emplace(key, file);
        return file;
    }

    // At 72 dpi a point is a pixel, so 12 pixels per em is passed as 768; the width of 0 means the
    // same as the height. On failure the record is left alone and the next call tries again.
    bool setSize(FT_Face face, long size26_6) {
        auto it = faceSizes.find(face);
        if (it != faceSizes.end() && it->second == size26_6) return true;
        if (FT_Set_Char_Size(face, 0, size26_6, 72, 72) != 0) return false;
        faceSizes[face] = size26_6;
        return true;
    }

    // Decides whether glyph i may start a line. The space rule comes first, so a word or even a
    // closing mark may follow a space onto a new line. Otherwise one CJK neighbour is enough: "a你"
    // may break in the middle, "ab" may not, and "你。" is held together by the mark.
    static bool canBreakBefore(const std::vector<Glyph>& glyphs, std::size_t i) {
        if (i == 0) return false;
        const char32_t before = glyphs[i - 1].codepoint, at = glyphs[i].codepoint;
        if (isSpace(before) && !isSpace(at)) return true;
        // Closing marks stay with what they close, opening marks with what they open.
        if (isClosingMark(at) || isOpeningMark(before)) return false;
        return !isSpace(at) && (isBreakAnywhere(before) || isBreakAnywhere(at));
    }
    static bool isClosingMark(char32_t c) {
        static constexpr std::u32string_view kMarks =
            U"，。、；：？！）」』】》〉〕〗〙〛’”…・ー々ゝゞ,.;:?!)]}";
        return kMarks.find(c) != std::u32string_view::npos;
    }
    static bool isOpeningMark(char32_t c) {
        static constexpr std::u32string_view kMarks = U"（「『【《〈〔〖〘〚‘“([{";
        return kMarks.find(c) != std::u32string_view::npos;
    }

    // Makes one line of glyphs [begin, end). Trailing spaces are dropped so that they do not count
    // in the width used for alignment. An empty range still adds a line, which is how blank
    // paragraphs keep their height.
    static void finishLine(std::vector<Line>& lines, const std::vector<Glyph>& glyphs, std::size_t begin,
                           std::size_t end) {
        while (end > begin && isSpace(glyphs[end - 1].codepoint)) --end;
        Line line;
        for (std::size_t i = begin; i < end; ++i) {
            Glyph glyph = glyphs[i];
            // The glyph's former neighbour is on the line before, so the kerning folded in by
            // layout() is taken out again, on the copy.
            if (i == begin) glyph.advance -= kerningPart(glyphs, i);
            line.width += glyph.advance;
            line.glyphs.push_back(glyph);
        }
        lines.push_back(std::move(line));
    }

    // The kerning folded into a glyph's advance (dropped at the start of a line).
    static long kerningPart(const std::vector<Glyph>& glyphs, std::size_t i) {
        if (i == 0) return 0;
        const Glyph& a = glyphs[i - 1];
        const Glyph& b = glyphs[i];
        // Glyph indices from two faces have no kerning in common. FreeType answers for the face's
        // current size, so this gives back the amount folded in as long as the size has not
        // changed since.
        if (a.face != b.face || !FT_HAS_KERNING(b.face)) return 0;
        FT_Vector delta{};
        if (FT_Get_Kerning(b.face, a.index, b.index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
        return delta.x;
    }

    // Does all the work short of drawing, so measureText() and renderText() agree on the size.
    // Returns false for an unusable font size or when no primary face can be opened and sized.
    bool layout(const TextDefinition& definition, Layout& result) {
        result = Layout{};
        // NaN fails every comparison, so without isfinite() it would slip past both this limit and
        // the upper one and reach lround().
        if (!std::isfinite(definition.fontSize) || definition.fontSize <= 0) {
            ENG_LOG_ERROR(kTag, "font size %g is not usable", static_cast<double>(definition.fontSize));
            return false;
        }
        float fontSize = definition.fontSize;
        if (fontSize > kMaxFontSize) {
            ENG_LOG_WARN(kTag, "font size %g reduced to %g", static_cast<double>(fontSize),
                         static_cast<double>(kMaxFontSize));
            fontSize = kMaxFontSize;
        }
        // 26.6 again: 12.5 pixels become 800.
        const long size26_6 = std::lround(fontSize * 64);
        result.size26_6 = size26_6;
        const std::string primaryFile = resolve(definition.fontName);
        FT_Face primary = faceForFile(primaryFile);
        if (!primary || !setSize(primary, size26_6)) return false;
        const std::string family = definition.fontName.empty() ? kDefaultFamily : definition.fontName;

        std::set<FT_Face> used{primary};
        // One paragraph exists from the start, so empty text still yields a line. Each newline
        // opens another, so "a\n" has two lines.
        std::vector<std::vector<Glyph>> paragraphs(1);
        FT_UInt spaceIndex = FT_Get_Char_Index(primary, ' ');
        for (char32_t c : decodeUtf8(definition.text)) {
            if (c == '\n') {
                paragraphs.emplace_back();
                continue;
            }
            // Dropping '\r' makes "\r\n" a single line break. Other control characters would
            // otherwise show up as missing glyphs.
            if (c == '\r' || (c < 0x20 && c != '\t') || c == 0x7F) continue;
            // A tab becomes this many separate space glyphs, not a jump to a tab stop.
            const int repeat = c == '\t' ? kTabSpaces : 1;
            if (c == '\t') c = ' ';
            Glyph glyph;
            glyph.codepoint = c;
            glyph.face = primary;
            glyph.index = c == ' ' ? spaceIndex : FT_Get_Char_Index(primary, c);
            // Index 0 is the face's missing glyph. If no fallback can be used it stays, and the
            // primary face's own missing-glyph shape is drawn.
            if (glyph.index == 0) {
                FT_Face fallback = faceForFile(fallbackFor(family, c));
                if (fallback && setSize(fallback, size26_6)) {
                    glyph.face = fallback;
                    glyph.index = FT_Get_Char_Index(fallback, c);
                } else if (reportedMissing.insert(c).second) {
                    ENG_LOG_WARN(kTag, "no installed font has U+%04X", static_cast<unsigned>(c));
                }
            }
            used.insert(glyph.face);
            // The face was set to this size above, as cachedGlyph() requires. This already renders
            // the glyph, so draw() normally finds it in the cache.
            glyph.advance = cachedGlyph(glyph.face, size26_6, glyph.index).advance;
            for (int k = 0; k < repeat; ++k) paragraphs.back().push_back(glyph);
        }
        // The tallest face used anywhere sets the height of all lines. FreeType's descender is
        // negative below the baseline, hence the sign: -200 becomes 4 pixels.
        for (FT_Face face : used) {
            result.ascent = std::max(result.ascent, ceilPixels(face->size->metrics.ascender));
            result.descent = std::max(result.descent, ceilPixels(-face->size->metrics.descender));
        }

        const double boxWidth = std::isfinite(definition.dimensions.width) ? definition.dimensions.width : 0;
        const double boxHeight =
            std::isfinite(definition.dimensions.height) ? definition.dimensions.height : 0;
        // 0 turns wrapping off, which covers a box width that is zero, negative or not finite.
        const long wrapWidth = boxWidth > 0 ? std::lround(boxWidth * 64) : 0;
        for (auto& glyphs : paragraphs) {
            for (std::size_t i = 1; i < glyphs.size(); ++i) glyphs[i].advance += kerningPart(glyphs, i);
            std::size_t begin = 0;
            long width = 0;
            std::size_t lastBreak = 0;
            std::size_t i = 0;
            // Greedy wrapping. With 4-pixel glyphs and a 16-pixel box (1024), "ab cd" reaches
            // exactly 1024 at 'c', which still fits; 'd' would make 1280, so the line ends at the
            // break before 'c' and becomes "ab", and 'c' is measured again on the next line.
            // Spaces never trigger a wrap, as they are trimmed at the end.
            while (i < glyphs.size()) {
                if (i > begin && canBreakBefore(glyphs, i)) lastBreak = i;
                const long advance = glyphs[i].advance - (i == begin ? kerningPart(glyphs, i) : 0);
                if (wrapWidth > 0 && i > begin && !isSpace(glyphs[i].codepoint) &&
                    width + advance > wrapWidth) {
                    // Without an allowed break the word is split before glyph i. As i > begin,
                    // each line takes at least one glyph, so the loop ends even when a single
                    // glyph is wider than the box.
                    const std::size_t end = lastBreak > begin ? lastBreak : i;
                    finishLine(result.lines, glyphs, begin, end);
                    begin = end;
                    while (begin < glyphs.size() && isSpace(glyphs[begin].codepoint)) ++begin;
                    i = begin;
                    width = 0;
                    lastBreak = 0;
                    continue;
                }
                width += advance;
                ++i;
            }
            finishLine(result.lines, glyphs, begin, glyphs.size());
        }

        long widest = 0;
        for (const auto& line : result.lines) widest = std::max(widest, line.width);
        const long lineHeight = result.ascent + result.descent;
        // True for text that is empty or has nothing but spaces: it takes no room unless the box
        // fixes a side. Two blank lines do not count as empty and keep their height.
        const bool empty = widest == 0 && result.lines.size() == 1;
        result.width =
            boxWidth > 0 ? static_cast<int>(std::ceil(boxWidth)) : static_cast<int>(ceilPixels(widest));
        result.height = boxHeight > 0 ? static_cast<int>(std::ceil(boxHeight))
                                      : (empty ? 0 : static_cast<int>(lineHeight * result.lines.size()));
        if (empty && boxWidth <= 0) result.width = 0;
        // The lines are not broken again for the smaller size; draw() aligns to the cut picture
        // and blit() drops what falls outside.
        if (result.width > kMaxBitmapSide || result.height > kMaxBitmapSide) {
            ENG_LOG_WARN(kTag, "text picture %dx%d cut to at most %d pixels a side", result.width,
                         result.height, kMaxBitmapSide);
            result.width = std::min(result.width, kMaxBitmapSide);
            result.height = std::min(result.height, kMaxBitmapSide);
        }
        return true;
    }

    // Expects a Layout that layout() filled from the same definition. The target is zeroed first
    // because blit() keeps the larger of old and new coverage.
    void draw(const TextDefinition& definition, const Layout& layout, TextBitmap& bitmap) {
        bitmap.width = layout.width;
        bitmap.height = layout.height;
        bitmap.lineCount = static_cast<int>(layout.lines.size());
        const std::size_t pixels = static_cast<std::size_t>(layout.width) * layout.height;
        if (bitmap.pixels == TextBitmap::Pixels::Coverage)
            bitmap.coverage.assign(pixels, 0);
        else
            bitmap.rgba.assign(pixels * 4, 0);
        if (pixels == 0) return;
        const long lineHeight = layout.ascent + layout.descent;
        const long textHeight = lineHeight * static_cast<long>(layout.lines.size());
        long top = 0;
        // Text taller than the box makes top negative: 32 pixels of text in a box of 20 start at
        // -6 and lose the same amount above and below.
        if (definition.vAlignment == TextVAlignment::Center) top = (layout.height - textHeight) / 2;
        if (definition.vAlignment == TextVAlignment::Bottom) top = layout.height - textHeight;
        for (std::size_t n = 0; n < layout.lines.size(); ++n) {
            const auto& line = layout.lines[n];
            const long lineWidth = ceilPixels(line.width);
            long left = 0;
            if (definition.hAlignment == TextHAlignment::Center) left = (layout.width - lineWidth) / 2;
            if (definition.hAlignment == TextHAlignment::Right) left = layout.width - lineWidth;
            const long baseline = top + static_cast<long>(n) * lineHeight + layout.ascent;
            // The pen keeps its 64ths along the line and is cut to whole pixels per glyph, so 150
            // draws at column 2 and rounding does not add up.
            long pen = left * 64;
            for (const auto& glyph : line.glyphs) {
                // Sizes are set again: the cache may have been emptied since the layout.
                if (setSize(glyph.face, layout.size26_6)) {
                    const CachedGlyph& drawn = cachedGlyph(glyph.face, layout.size26_6, glyph.index);
                    blit(drawn, (pen >> 6) + drawn.left, baseline - drawn.top, bitmap);
                }
                pen += glyph.advance;
            }
        }
    }

    // Merges one glyph into the target with its top left corner at (x0, y0), either of which may
    // be negative or past the edge. For x0 = -3 and a glyph 10 wide, columns 3 to 9 are drawn.
    static void blit(const CachedGlyph& glyph, long x0, long y0, TextBitmap& target) {
        // The glyph's columns and rows that fall inside the target.
        const long firstCol = std::max(0L, -x0);
        const long endCol = std::min<long>(glyph.width, target.width - x0);
        const long firstRow = std::max(0L, -y0);
        const long endRow = std::min<long>(glyph.rows, target.height - y0);
        // Glyphs without ink leave here. An empty row range needs no test, since the loop below
        // does not run.
        if (firstCol >= endCol) return;
        const long count = endCol - firstCol;
        const bool white = target.pixels == TextBitmap::Pixels::PremultipliedWhite;
        for (long row = firstRow; row < endRow; ++row) {
            const uint8_t* from = glyph.coverage.data() + row * glyph.width + firstCol;
            const std::size_t at = static_cast<std::size_t>((y0 + row) * target.width + x0 + firstCol);
            // Neighbouring glyphs may overlap by a pixel; keep the stronger coverage.
            if (!white) {
                uint8_t* to = target.coverage.data() + at;
                for (long col = 0; col < count; ++col) to[col] = std::max(to[col], from[col]);
                continue;
            }
            // Every pixel's four bytes are equal, so the larger word is the stronger coverage;
            // without a branch the loop vectorises.
            uint8_t* to = target.rgba.data() + at * 4;
            for (long col = 0; col < count; ++col) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, to + col * 4, 4);
                // The multiplication copies the coverage into all four bytes: 0x80 becomes
                // 0x80808080. With equal bytes the machine's byte order makes no difference.
                pixel = std::max(pixel, from[col] * 0x01010101u);
                std::memcpy(to + col * 4, &pixel, 4);
            }
        }
    }
};

Fonts& Fonts::getInstance() {
    static Fonts instance;
    return instance;
}

// A library that fails to start is recorded, not thrown. Without FreeType the text methods return
// false or ""; without fontconfig, fonts given by file still work but have no fallback search.
Fonts::Fonts() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        ENG_LOG_ERROR(kTag, "FreeType did not start");
    }
    impl_->fontconfigReady = FcInit() == FcTrue;
    if (!impl_->fontconfigReady) ENG_LOG_ERROR(kTag, "fontconfig did not start; only font files can be used");
}

// Defined here, where Impl is complete, because unique_ptr must see the whole type to delete it.
Fonts::~Fonts() = default;

// Builds the new configuration completely before touching the old one, so a failure leaves the
// current one in use.
bool Fonts::useConfiguration(const std::string& configurationFile) {
    std::lock_guard lock(mutex_);
    if (!impl_->fontconfigReady) return false;
    FcConfig* config = nullptr;
    if (configurationFile.empty()) {
        // The system's, read afresh (FONTCONFIG_FILE is honoured).
        config = FcInitLoadConfigAndFonts();
    } else {
        // Starts from an empty configuration, so nothing from the system's gets in unless the file
        // itself includes it.
        config = FcConfigCreate();
        if (config &&
            (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configurationFile.c_str()),
                                  FcTrue) != FcTrue ||
             FcConfigBuildFonts(config) != FcTrue)) {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    if (!config) {
        ENG_LOG_ERROR(kTag, "cannot load the font configuration %s",
                      configurationFile.empty() ? "of the system" : configurationFile.c_str());
        return false;
    }
    if (impl_->config) FcConfigDestroy(impl_->config);
    impl_->config = config;
    // These answers came from the old configuration. Open faces and cached glyphs stay, because
    // they depend on the font files and not on how names were matched.
    impl_->resolved.clear();
    impl_->fallbacks.clear();
    impl_->fallbackFaces.clear();
    impl_->reportedMissing.clear();
    return true;
}

std::string Fonts::resolveFontFile(const std::string& nameOrPath) {
    std::lock_guard lock(mutex_);
    if (!impl_->library) return {};
    return impl_->resolve(nameOrPath);
}

// Follows the same order as layout(), primary face first and then fallbackFor() under the same
// family key, so both share the remembered answers.
std::string Fonts::faceFileForCodepoint(const std::string& fontName, char32_t codepoint) {
    std::lock_guard lock(mutex_);
    if (!impl_->library) return {};
    const std::string primary = impl_->resolve(fontName);
    FT_Face face = impl_->faceForFile(primary);
    if (face && FT_Get_Char_Index(face, codepoint) != 0) return primary;
    return impl_->fallbackFor(fontName.empty() ? kDefaultFamily : fontName, codepoint);
}

// On failure the bitmap is left with zero size and no pixels, not with the previous picture.
bool Fonts::renderText(const TextDefinition& definition, TextBitmap& bitmap, TextBitmap::Pixels pixels) {
    std::lock_guard lock(mutex_);
    // The storage stays for the next picture drawn into this bitmap.
    bitmap.width = bitmap.height = bitmap.lineCount = 0;
    bitmap.pixels = pixels;
    bitmap.coverage.clear();
    bitmap.rgba.clear();
    if (!impl_->library) return false;
    Impl::Layout layout;
    if (!impl_->layout(definition, layout)) return false;
    impl_->draw(definition, layout, bitmap);
    return true;
}

// size is written on success alone. The glyphs get rendered into the cache on the way, so drawing
// the same text afterwards is cheaper.
bool Fonts::measureText(const TextDefinition& definition, Size& size) {
    std::lock_guard lock(mutex_);
    if (!impl_->library) return false;
    Impl::Layout layout;
    if (!impl_->layout(definition, layout)) return false;
    size = Size{static_cast<float>(layout.width), static_cast<float>(layout.height)};
    return true;
}

std::size_t Fonts::cachedGlyphCount() {
    std::lock_guard lock(mutex_);
    return impl_->glyphCache.size();
}

// Decodes E4 BD A0 as 0x4, 0x13D, then 0x4F60. Each malformed byte gives one replacement
// character: E4 BD 41 yields two of them and then 'A'.
std::vector<char32_t> Fonts::decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        }
        // length is still 0 for a stray continuation byte or an invalid lead. The second test
        // catches a sequence cut off by the end of the text before its bytes are read.
        bool good = length > 0 && i + length <= n;
        for (int k = 1; good && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                good = false;
            else
                value = (value << 6) | (s[i + k] & 0x3F);
        }
        // Rejects overlong forms, such as C0 80 for 0, values past the end of Unicode, and
        // surrogates, which are not scalar values.
        if (good && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)))
            good = false;
        if (!good) {
            out.push_back(kReplacementCharacter);
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(value);
        i += length;
    }
    return out;
}

// Both ends of a range are included. Hangul syllables, from 0xAC00, are in none of them, so Korean
// text wraps at its spaces.
bool Fonts::isBreakAnywhere(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x2E80, 0x2FFF},    // CJK radicals
        {0x3000, 0x303F},    // CJK symbols and punctuation
        {0x3040, 0x30FF},    // Hiragana, Katakana
        {0x3100, 0x31FF},    // Bopomofo and friends
        {0x3400, 0x4DBF},    // CJK extension A
        {0x4E00, 0x9FFF},    // CJK unified ideographs
        {0xF900, 0xFAFF},    // CJK compatibility ideographs
        {0xFF00, 0xFFEF},    // full-width forms
        {0x20000, 0x3FFFF},  // CJK extensions B and later
    };
    for (const auto& range : kRanges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

}  // namespace eng
