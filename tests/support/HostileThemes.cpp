#include "tests/support/HostileThemes.h"

#include "engine/base/SceneBudget.h"
#include "engine/platform/Fonts.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace hostile {

namespace {

constexpr unsigned char kWhite[4] = {255, 255, 255, 255};
constexpr unsigned char kClear[4] = {0, 0, 0, 0};
constexpr unsigned char kTeal[4] = {0, 128, 128, 255};
constexpr std::size_t kDeflateBuffer = 1 << 16;

std::string bigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

// Deflates what next() hands out (empty: the end) into a zlib or gzip stream.
std::string deflateAll(const std::function<std::string()>& next, bool gzipped,
                       int level = Z_BEST_COMPRESSION) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, gzipped ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    std::string out, buffer(kDeflateBuffer, '\0');
    for (std::string chunk = next();; chunk = next()) {
        const int flush = chunk.empty() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(chunk.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&stream);
    return out;
}

// `count` bytes of c, handed out a row at a time.
std::function<std::string()> repeated(char c, std::size_t count) {
    return [c, count, left = count]() mutable {
        const std::size_t now = std::min<std::size_t>(left, kDeflateBuffer);
        left -= now;
        return std::string(now, c);
    };
}

std::string staticSpriteXml(const std::string& name, const std::string& picture,
                            const std::string& modifier) {
    return "<?xml version=\"1.0\"?>\n<sprite type=\"Static\" name=\"" + name + "\"" +
           (modifier.empty() ? "" : " modify=\"" + modifier + "\"") + "><res><item src=\"" + picture +
           "\"/></res></sprite>\n";
}

std::string smallPicture() {
    return png(4, 4, kTeal);
}

void writeEffect(const fs::path& root, const std::string& dir, unsigned long capacity) {
    writeFile(root / dir / "eff.xml",
              "<?xml version=\"1.0\"?>\n<eff type=\"RectangleParticleEmitter\" pCenterX=\"0.5\" "
              "pCenterY=\"0.5\" pWidth=\"100\" pHeight=\"100\" maxRate=\"" +
                  std::to_string(capacity) +
                  "\" maxCount=\"10\"><particle src=\"dot.png\" width=\"8\" "
                  "height=\"8\"/></eff>\n");
    writeFile(root / dir / "dot.png", smallPicture());
}

std::string repeatedItems(int count, const std::function<std::string(int)>& item) {
    std::string items;
    for (int i = 0; i < count; ++i) items += item(i);
    return items;
}

std::string pathPoint(int i) {
    return "<point x=\"0." + std::to_string(i % 10) + "\" y=\"0.5\"/>";
}

// Moves of 1e-10 s to and fro: a loop of them would run a hundred thousand rounds a frame.
std::string tinyMove(int i) {
    return std::string("<modify type=\"MoveBymodify\" pDuration=\"1e-10\" pX=\"") +
           (i % 2 ? "0.01" : "-0.01") + "\" pY=\"0\"/>";
}

}  // namespace

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string gzip(const std::string& bytes) {
    bool given = false;
    return deflateAll(
        [&] {
            if (given) return std::string();
            given = true;
            return bytes;
        },
        true);
}

std::string base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string pngChunk(const char (&type)[5], const std::string& data) {
    const std::string body = std::string(type, 4) + data;
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return bigEndian32(static_cast<uint32_t>(data.size())) + body + bigEndian32(crc);
}

std::string png(int width, int height, const unsigned char (&rgba)[4],
                const std::vector<std::string>& extra) {
    std::string row(1 + std::size_t(width) * 4, '\0');
    for (int x = 0; x < width; ++x)
        row.replace(1 + std::size_t(x) * 4, 4, reinterpret_cast<const char*>(rgba), 4);
    int rows = 0;
    // The fastest level: pictures of 8192 × 8192 are made for tests.
    const std::string pixels =
        deflateAll([&] { return rows++ < height ? row : std::string(); }, false, Z_BEST_SPEED);
    std::string out = "\x89PNG\r\n\x1a\n";
    // 8 bits a sample, colour type 6 (RGBA), no interlacing.
    out += pngChunk("IHDR", bigEndian32(uint32_t(width)) + bigEndian32(uint32_t(height)) +
                                std::string("\x08\x06\0\0\0", 5));
    for (const std::string& chunk : extra) out += chunk;
    return out + pngChunk("IDAT", pixels) + pngChunk("IEND", "");
}

std::string zTxtChunk(std::size_t textBytes) {
    // Keyword, its terminator, compression method 0, the deflated text.
    return pngChunk("zTXt", std::string("Comment\0\0", 9) + deflateAll(repeated(' ', textBytes), false));
}

std::string progressiveJpeg(int scans, int side) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(side);
    info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    constexpr JSAMPLE kGrey = 128;
    std::vector<JSAMPLE> row(std::size_t(side) * 3, kGrey);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const std::string file(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    jpeg_destroy_compress(&info);

    // Each scan ends where the next marker after its start-of-scan segment begins; the tables
    // written before a scan go with it.
    std::vector<std::size_t> scanEnds;
    for (std::size_t at = 2; at + 4 <= file.size();) {
        const auto marker = static_cast<unsigned char>(file[at + 1]);
        if (marker == 0xD9) break;
        const std::size_t length = std::size_t(static_cast<unsigned char>(file[at + 2])) << 8 |
                                   static_cast<unsigned char>(file[at + 3]);
        at += 2 + length;
        if (marker != 0xDA) continue;
        while (at + 1 < file.size() && !(static_cast<unsigned char>(file[at]) == 0xFF && file[at + 1] != 0 &&
                                         (static_cast<unsigned char>(file[at + 1]) < 0xD0 ||
                                          static_cast<unsigned char>(file[at + 1]) > 0xD7)))
            ++at;
        scanEnds.push_back(at);
    }
    const int own = static_cast<int>(scanEnds.size());
    if (scans < own) return {};
    std::string out = file.substr(0, scanEnds.back());
    const std::size_t lastStart = scanEnds[scanEnds.size() - 2];
    const std::string last = file.substr(lastStart, scanEnds.back() - lastStart);
    for (int i = own; i < scans; ++i) out += last;
    return out + "\xFF\xD9";
}

std::string g4Tiff(int width, int height) {
    // Every row is white like the one above it: one vertical-mode code, the bit 1. The end of
    // the data is two end-of-line codes.
    std::string bits(std::size_t(height), '1');
    bits += "000000000001000000000001";
    std::string data((bits.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1') data[i / 8] = static_cast<char>(data[i / 8] | (0x80 >> (i % 8)));
    const std::vector<std::pair<uint16_t, uint32_t>> entries = {{256, uint32_t(width)},
                                                                {257, uint32_t(height)},
                                                                {258, 1},
                                                                {259, 4},  // CCITT Group 4
                                                                {262, 0},  // white is zero
                                                                {273, 0},  // the data's offset, below
                                                                {277, 1},
                                                                {278, uint32_t(height)},
                                                                {279, uint32_t(data.size())}};
    constexpr uint32_t kHeaderBytes = 8;
    const uint32_t dataOffset = kHeaderBytes + 2 + uint32_t(entries.size()) * 12 + 4;
    std::string out =
        std::string("II*\0", 4) + littleEndian(kHeaderBytes, 4) + littleEndian(uint32_t(entries.size()), 2);
    for (auto [tag, value] : entries) {
        constexpr uint32_t kLong = 4;
        out += littleEndian(tag, 2) + littleEndian(kLong, 2) + littleEndian(1, 4) +
               littleEndian(tag == 273 ? dataOffset : value, 4);
    }
    return out + littleEndian(0, 4) + data;
}

std::string particleFile(const std::string& embeddedPicture, unsigned maxParticles) {
    std::string keys;
    const auto real = [&keys](const char* key, const char* value) {
        keys += std::string("<key>") + key + "</key><real>" + value + "</real>\n";
    };
    for (const char* colour : {"startColor", "finishColor"})
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"})
            real((std::string(colour) + channel).c_str(), "1");
    real("angle", "90");
    real("speed", "40");
    real("particleLifespan", "1");
    real("startParticleSize", "8");
    real("finishParticleSize", "8");
    real("duration", "-1");
    real("emitterType", "0");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + keys +
           "<key>maxParticles</key><integer>" + std::to_string(maxParticles) +
           "</integer>\n<key>textureFileName</key><string>none.png</string>\n"
           "<key>textureImageData</key><string>" +
           embeddedPicture + "</string>\n</dict>\n</plist>\n";
}

void writeTheme(const fs::path& root, const Theme& theme) {
    const std::string background =
        theme.background.empty() ? "<image src=\"bg.png\" width=\"100\" height=\"100\" x=\"0.5\" y=\"0.5\"/>"
                                 : theme.background;
    writeFile(root / "lwp.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<lwp width=\"1080\" height=\"1920\">\n<bg>" +
                  background + "</bg>\n<eff>" + theme.effects + "</eff>\n<decorate>" +
                  spriteItem("good", "good") + theme.decorations + "</decorate>\n</lwp>\n");
    writeFile(root / "bg.png", smallPicture());
    writeSprite(root, "good", "good.png", smallPicture());
}

std::string spriteItem(const std::string& dir, const std::string& name) {
    return "<sprite src=\"" + dir + "\" name=\"" + name + "\" x=\"0.5\" y=\"0.5\"/>";
}

void writeSprite(const fs::path& root, const std::string& dir, const std::string& picture,
                 const std::string& pictureBytes, const std::string& modifierXml) {
    writeFile(root / dir / picture, pictureBytes);
    writeFile(root / dir / "Sprite.xml",
              staticSpriteXml(dir, picture, modifierXml.empty() ? "" : "modify.xml"));
    if (!modifierXml.empty()) writeFile(root / dir / "modify.xml", modifierXml);
}

void writeFullTextureBudget(const fs::path& root, bool onePixelMore) {
    // 256 MiB (a picture at the limit of one picture), 128 MiB less a row, and what the
    // background and the good sprite leave of that row.
    constexpr int kSide = 8192;
    constexpr std::size_t kSmallPictureBytes = 4 * 4 * 4;
    constexpr std::size_t kRest = std::size_t{kSide} * 4 - 2 * kSmallPictureBytes;
    static_assert(std::size_t{kSide} * kSide * 4 + std::size_t{kSide} * (kSide / 2 - 1) * 4 + kRest +
                      2 * kSmallPictureBytes ==
                  eng::SceneBudget::kTextureBytes);
    static const std::string a = png(kSide, kSide, kClear);
    static const std::string b = png(kSide, kSide / 2 - 1, kClear);
    std::string decorations = spriteItem("a", "a") + spriteItem("b", "b") + spriteItem("c", "c");
    if (onePixelMore) decorations += spriteItem("d", "d");
    writeTheme(root, {.decorations = decorations});
    writeSprite(root, "a", "a.png", a);
    writeSprite(root, "b", "b.png", b);
    writeSprite(root, "c", "c.png", png(static_cast<int>(kRest / 4), 1, kClear));
    writeSprite(root, "d", "d.png", png(1, 1, kClear));
}

std::string loopModifier(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<modify><modify type=\"LoopEntitymodify\">" + body +
           "</modify></modify>\n";
}

std::vector<Attack> attacks() {
    std::vector<Attack> all;
    all.push_back({"a battery grid of 100000 x 100000 cells",
                   [](const fs::path& root) {
                       writeTheme(root, {.decorations = spriteItem("battery", "battery")});
                       writeFile(root / "battery/battery.png", smallPicture());
                       writeFile(
                           root / "battery/Sprite.xml",
                           "<?xml version=\"1.0\"?>\n<sprite type=\"Senior\" name=\"battery\"><res><item "
                           "as=\"Battery\" src=\"battery.png\" col=\"100000\" row=\"100000\" width=\"4\" "
                           "height=\"4\" duration=\"100\"/></res></sprite>\n");
                   },
                   "has a grid of 100000 x 100000 cells"});
    all.push_back({"twelve sprites of one all-zero 8192 x 8192 picture each",
                   [](const fs::path& root) {
                       writeTheme(root, {.decorations = repeatedItems(12, [](int i) {
                                             return spriteItem("huge" + std::to_string(i),
                                                               "huge" + std::to_string(i));
                                         })});
                       const std::string picture = png(8192, 8192, kClear);
                       for (int i = 0; i < 12; ++i)
                           writeSprite(root, "huge" + std::to_string(i), "huge.png", picture);
                   },
                   "refused: it needs 256.0 MiB of textures"});
    all.push_back({"pictures that fill the whole texture budget",
                   [](const fs::path& root) { writeFullTextureBudget(root, false); }, ""});
    all.push_back({"1000 effects of 2^32 - 1 particles",
                   [](const fs::path& root) {
                       writeTheme(root, {.effects = repeatedItems(1000, [](int) {
                                             return std::string("<item src=\"storm\"/>");
                                         })});
                       writeEffect(root, "storm", 4294967295UL);
                   },
                   "refused: it needs 16384 particles"});
    all.push_back({"one particle file with an 8192 x 8192 G4 TIFF",
                   [](const fs::path& root) {
                       writeTheme(root, {.effects = "<item src=\"fax.plist\" x=\"0.5\" y=\"0.5\"/>"});
                       writeFile(root / "fax.plist", particleFile(base64(gzip(g4Tiff(8192, 8192)))));
                   },
                   ""});
    all.push_back({"eight particle files with an 8192 x 8192 G4 TIFF each",
                   [](const fs::path& root) {
                       writeTheme(root, {.effects = repeatedItems(8, [](int i) {
                                             return "<item src=\"fax" + std::to_string(i) +
                                                    ".plist\" x=\"0.5\" y=\"0.5\"/>";
                                         })});
                       const std::string plist = particleFile(base64(gzip(g4Tiff(8192, 8192))));
                       for (int i = 0; i < 8; ++i)
                           writeFile(root / ("fax" + std::to_string(i) + ".plist"), plist);
                   },
                   "refused: it needs 256.0 MiB of textures"});
    all.push_back({"a 16 x 16 PNG with 200 zTXt chunks of 7.9 MB",
                   [](const fs::path& root) {
                       writeTheme(root, {.decorations = spriteItem("chatty", "chatty")});
                       const std::vector<std::string> chunks(200, zTxtChunk(7900000));
                       writeSprite(root, "chatty", "chatty.png", png(16, 16, kWhite, chunks));
                   },
                   ""});
    all.push_back({"a progressive JPEG of 10000 scans",
                   [](const fs::path& root) {
                       writeTheme(root, {.decorations = spriteItem("scans", "scans")});
                       writeSprite(root, "scans", "scans.jpg", progressiveJpeg(10000, 2048));
                   },
                   "more than 100 scans"});
    // The mesh effects at the largest grid, one of each family: a 3D mesh and tiles.
    for (const char* effect : {"PageTurn3D", "FadeOutTRTiles"}) {
        const std::string kind = std::string(effect) == "PageTurn3D" ? "page turn" : "tile fade";
        all.push_back({"a loop of a 1e-7 s " + kind + " on a 256 x 256 grid",
                       [effect](const fs::path& root) {
                           writeTheme(root, {.decorations = spriteItem("grid", "grid")});
                           writeSprite(root, "grid", "grid.png", smallPicture(),
                                       loopModifier(std::string("<modify type=\"") + effect +
                                                    "\" pDuration=\"1e-7\" pSize=\"256,256\"/>"));
                       },
                       ""});
    }
    all.push_back({"a loop of a 100000-point path of 1e-9 s",
                   [](const fs::path& root) {
                       writeTheme(root, {.decorations = spriteItem("path", "path")});
                       const std::string points = repeatedItems(100000, pathPoint);
                       writeSprite(root, "path", "path.png", smallPicture(),
                                   loopModifier("<modify type=\"Pathmodify\" pDuration=\"1e-9\">" + points +
                                                "</modify>"));
                   },
                   "refused: it needs 100000 path points"});
    all.push_back({"a loop of the most path points a theme may hold, of 1e-9 s",
                   [](const fs::path& root) {
                       writeTheme(root, {.decorations = spriteItem("path", "path")});
                       writeSprite(root, "path", "path.png", smallPicture(),
                                   loopModifier("<modify type=\"Pathmodify\" pDuration=\"1e-9\">" +
                                                repeatedItems(int(eng::SceneBudget::kPathPoints), pathPoint) +
                                                "</modify>"));
                   },
                   ""});
    // The sequence and the loop are actions of their own: two moves less than the budget holds.
    for (const int moves : {1000, int(eng::SceneBudget::kActions) - 2}) {
        all.push_back(
            {moves == 1000 ? "a loop of 1000 tiny moves" : "a loop of the most tiny moves a theme may hold",
             [moves](const fs::path& root) {
                 writeTheme(root, {.decorations = spriteItem("moves", "moves")});
                 writeSprite(root, "moves", "moves.png", smallPicture(),
                             loopModifier("<modify type=\"SequenceEntitymodify\">" +
                                          repeatedItems(moves, tinyMove) + "</modify>"));
             },
             ""});
    }
    all.push_back({"a sprite directory named by 1 MB of nested directories",
                   [](const fs::path& root) {
                       std::string deep;
                       for (int i = 0; i < 500000; ++i) deep += "a/";
                       writeTheme(root, {.decorations = spriteItem(deep + "x", "deep")});
                   },
                   "#### Error : "});
    all.push_back(
        {"a font named by a path outside the theme",
         [](const fs::path& root) {
             const std::string outside = eng::Fonts::getInstance().resolveFontFile("Liberation Sans");
             writeTheme(root, {.decorations = "<text name=\"label\" src=\"plain\" content=\"hello\" "
                                              "fontsize=\"30\" fontname=\"" +
                                              outside + "\" x=\"0.5\" y=\"0.3\"/>"});
         },
         "font file"});
    return all;
}

}  // namespace hostile
