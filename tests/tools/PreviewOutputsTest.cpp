/*
 * Checks the animated and tiled previews a render writes by decoding them back to pixels and
 * comparing these with the source pixels or with the PNG frames of the same run. Two small readers
 * serve the tests: decodeGif expands a GIF into full RGB pictures, and pngChunks splits a PNG into
 * its chunks. The GifEncoder tests hand made-up pixels straight to the encoder or to its quantize
 * step, while the PreviewOutputs tests go through runRender and then look into their folder. That
 * folder is emptied before each test, so a listing shows what the test itself produced.
 */
#include "engine/platform/Fonts.h"
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/GifEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, which decodeGif answers with no frames and
// pngChunks with no chunks.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A GIF decoder just big enough for what GifEncoder writes: frames with a local palette.
struct GifFrame {
    // In hundredths of a second, the unit GIF stores: 5 is a twentieth of a second.
    int delay = 0;
    // Three bytes a pixel, for the whole canvas after this frame was drawn, not just for the
    // pixels the frame changed.
    std::vector<uint8_t> rgb;
};
// Returns one full picture per image block, or an empty vector for an unknown block or a frame of
// the wrong pixel count, so a check of the frame count catches these too. Width and height stay
// untouched when the header is refused. Block lengths are trusted, so the input must be a complete
// file.
std::vector<GifFrame> decodeGif(const std::vector<uint8_t>& gif, int& width, int& height) {
    std::vector<GifFrame> frames;
    if (gif.size() < 13 || std::string(gif.begin(), gif.begin() + 6) != "GIF89a") return frames;
    width = gif[6] | (gif[7] << 8);
    height = gif[8] | (gif[9] << 8);
    // Six bytes of signature and seven of screen descriptor. The blocks are expected right behind
    // them, so a global palette would be misread as blocks.
    std::size_t at = 13;
    int delay = 0, transparent = -1;
    // Frames are drawn over the ones before, as a viewer keeps them (disposal 1).
    std::vector<uint8_t> canvas(static_cast<std::size_t>(width) * height * 3, 0);
    // 0x3b is the trailer that ends a GIF.
    while (at < gif.size() && gif[at] != 0x3b) {
        if (gif[at] == 0x21) {
            // The graphic control block comes before the image it describes, so its delay and
            // transparent index are kept until that image is decoded.
            if (gif[at + 1] == 0xf9) {
                delay = gif[at + 4] | (gif[at + 5] << 8);
                transparent = (gif[at + 3] & 1) ? gif[at + 6] : -1;
            }
            // Past the introducer and the label, then over the data sub-blocks: each is a length
            // byte and that many bytes, and a zero length ends the list.
            at += 2;
            while (gif[at]) at += gif[at] + 1;
            ++at;
            continue;
        }
        if (gif[at] != 0x2c) return {};
        // The image descriptor takes ten bytes with its separator, the last being the flags. Their
        // low three bits give the palette size: 4 means 2 << 4 = 32 colours, 7 means 256.
        const int flags = gif[at + 9];
        at += 10;
        const int colours = 2 << (flags & 7);
        const uint8_t* palette = gif.data() + at;
        at += 3 * colours;
        const int minCode = gif[at++];
        // The sub-blocks are joined before decoding because a code may begin in one and end in the
        // next.
        std::vector<uint8_t> data;
        while (gif[at]) {
            data.insert(data.end(), gif.begin() + at + 1, gif.begin() + at + 1 + gif[at]);
            at += gif[at] + 1;
        }
        ++at;
        // LZW
        const int clear = 1 << minCode, end = clear + 1;
        // Indexed by code. The first codes stand for single palette indices; the slots of clear
        // and end stay empty and just hold their places, so that with minCode 8 the first learned
        // string gets code 258.
        std::vector<std::vector<uint8_t>> table;
        auto reset = [&] {
            table.assign(end + 1, {});
            for (int i = 0; i < clear; ++i) table[i] = {static_cast<uint8_t>(i)};
        };
        reset();
        // Codes start one bit wider than the palette index, to leave room for clear and end. A
        // previous of -1 means there is no string yet to extend.
        int size = minCode + 1, previous = -1;
        std::size_t bit = 0;
        std::vector<uint8_t> indices;
        // Stops when fewer bits are left than one code needs, so padding in the last byte is not
        // read as a code.
        while (bit + size <= data.size() * 8) {
            int code = 0;
            // Codes are packed from the lowest bit up: the first bit read is bit 0 of the code.
            for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
            if (code == clear) {
                reset();
                size = minCode + 1;
                // The code after a clear teaches nothing, since it has no predecessor. Keeping the
                // old one would shift each later table number by one.
                previous = -1;
                continue;
            }
            if (code == end) break;
            std::vector<uint8_t> entry;
            if (code < static_cast<int>(table.size())) {
                entry = table[code];
                // The new string is the previous one plus the first index of the current one. The
                // encoder added it one code earlier, so the decoder trails by one entry.
                if (previous >= 0) {
                    std::vector<uint8_t> added = table[previous];
                    added.push_back(entry[0]);
                    table.push_back(added);
                }
            } else {
                // The code names the string that is just being built, which can only be the
                // previous one plus its own first index. With minCode 8, three pixels of index 5
                // may come as 5, 258: entry starts as {5}, becomes {5, 5} and is stored as 258.
                entry = table[previous];
                entry.push_back(entry[0]);
                table.push_back(entry);
            }
            indices.insert(indices.end(), entry.begin(), entry.end());
            previous = code;
            // The width grows as soon as the table fills the current one: with 9-bit codes, at 512
            // entries the next code has 10 bits. Twelve bits is the limit of the format.
            if (static_cast<int>(table.size()) == (1 << size) && size < 12) ++size;
        }
        // Each frame has to cover the whole canvas, because the position in the image block is not
        // looked at and index i is taken as canvas pixel i.
        if (indices.size() != canvas.size() / 3) return {};
        for (std::size_t i = 0; i < indices.size(); ++i) {
            // The canvas keeps the colour of the earlier frame here. Without transparency the
            // value is -1, which no byte equals.
            if (indices[i] == transparent) continue;
            std::copy(palette + 3 * indices[i], palette + 3 * indices[i] + 3, canvas.begin() + 3 * i);
        }
        // Stores a copy, so drawing the next frame leaves this one as it was.
        frames.push_back({delay, canvas});
    }
    return frames;
}

// Works on one frame and compares each channel of each pixel with the input after a full write and
// read.
TEST(GifEncoder, LzwRoundTripsLongAndRepetitiveRuns) {
    // Long enough to fill the 4096-code table several times, with runs and noise mixed, in at
    // most 4 x 32 colours: each keeps a palette entry of its own, exactly.
    std::vector<uint8_t> rgba;
    const int width = 300, height = 200;
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A fixed seed and wrapping unsigned arithmetic give the same noise on each run.
            seed = seed * 1103515245u + 12345u;
            const bool noisy = y % 50 < 10;
            // The mask keeps 32 levels of red. Green has the four values 0, 40, 80 and 120, one
            // for each 50 rows, and the first ten rows of each such band are noise while the rest
            // repeat a ramp.
            const uint8_t r = static_cast<uint8_t>((noisy ? seed >> 24 : x) & 0xf8);
            rgba.insert(rgba.end(), {r, static_cast<uint8_t>(y / 50 * 40), 64, 255});
        }
    }
    const std::string path = testsupport::outputPath("preview-lzw.gif");
    themecore::GifEncoder encoder;
    std::string why;
    ASSERT_TRUE(encoder.open(path, width, height, why)) << why;
    ASSERT_TRUE(encoder.addFrame(rgba.data(), 7, why)) << why;
    // Must come before the file is read: an encoder that goes away without finish leaves no file.
    ASSERT_TRUE(encoder.finish(why)) << why;
    int w = 0, h = 0;
    const std::vector<GifFrame> frames = decodeGif(readBytes(path), w, h);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].delay, 7);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_EQ(frames[0].rgb.size(), static_cast<std::size_t>(width) * height * 3);
    int worst = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(frames[0].rgb[i * 3 + c] - rgba[i * 4 + c]));
    }
    EXPECT_EQ(worst, 0);
}

// Pixels of n distinct colours: colour k is (k, 255 - k / 2, 3 k), each twice.
std::vector<uint8_t> distinctColours(int n) {
    std::vector<uint8_t> rgba;
    // Two passes over the colours, so the second copy of a colour lies n pixels after the first
    // and both have to find the same entry.
    for (int k = 0; k < 2 * n; ++k) {
        const int c = k % n;
        // The casts wrap at 256, yet the colours stay distinct for the counts used here: colour
        // 256 becomes (0, 127, 0), while colour 0 is (0, 255, 0).
        rgba.insert(rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c / 2),
                                 static_cast<uint8_t>(3 * c), 255});
    }
    return rgba;
}

// The cases sit on both sides of the limit: as many colours as entries must come back exactly, one
// more must not.
TEST(GifEncoder, ColoursThatFitThePaletteAreKeptExactlyAndMoreAreCut) {
    struct Case {
        // The last count is what quantize has to return, the number of palette entries it filled.
        int colours, maxColours, used;
        bool exact;
    };
    const Case cases[] = {
        {4, 256, 4, true},      {255, 255, 255, true},  {256, 256, 256, true},
        {256, 255, 255, false}, {257, 256, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours into " << c.maxColours);
        const std::vector<uint8_t> rgba = distinctColours(c.colours);
        themecore::GifEncoder::Palette palette;
        std::vector<uint8_t> indices;
        EXPECT_EQ(
            themecore::GifEncoder::quantize(rgba.data(), rgba.size() / 4, palette, indices, c.maxColours),
            c.used);
        int worst = 0;
        for (std::size_t i = 0; i < rgba.size() / 4; ++i)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(palette[indices[i]][k] - rgba[4 * i + k]));
        if (c.exact) {
            EXPECT_EQ(worst, 0);
        } else {
            // With more colours than entries, two of them must share one, so some channel has to
            // be off.
            EXPECT_GT(worst, 0);
            EXPECT_LE(worst, 8);  // neighbours in a box of the cut
        }
    }
}

// A smooth gradient of 64 Ki colours: cut to 256 it bands; diffused, every small block of it
// keeps the gradient's mean colour far better, and plain cutting adds no noise where the
// picture has none (one colour, one entry).
TEST(GifEncoder, ErrorDiffusionKeepsTheMeanColourOfAGradient) {
    constexpr int kSide = 256, kBlock = 8;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 96, 255});
    // Mean distance between the wanted and the shown colour over blocks of 8 x 8 pixels. It uses
    // EXPECT because an ASSERT returns without a value, which a lambda returning a double cannot
    // do.
    const auto blockError = [&](bool dither) {
        themecore::GifEncoder::Palette palette;
        std::vector<uint8_t> indices;
        // The last argument is the row length that diffusion needs to find the neighbours of a
        // pixel; 0 turns diffusion off.
        EXPECT_EQ(themecore::GifEncoder::quantize(rgba.data(), rgba.size() / 4, palette, indices, 256,
                                                  nullptr, dither ? kSide : 0),
                  256);
        double total = 0;
        for (int by = 0; by < kSide; by += kBlock)
            for (int bx = 0; bx < kSide; bx += kBlock)
                for (int c = 0; c < 3; ++c) {
                    // Summed before the difference is taken, so that pixels too bright and too
                    // dark cancel within a block, as they do for the eye. A per-pixel distance
                    // would punish diffusion instead.
                    double shown = 0, wanted = 0;
                    for (int y = by; y < by + kBlock; ++y)
                        for (int x = bx; x < bx + kBlock; ++x) {
                            const std::size_t i = static_cast<std::size_t>(y) * kSide + x;
                            shown += palette[indices[i]][c];
                            wanted += rgba[4 * i + c];
                        }
                    total += std::abs(shown - wanted) / (kBlock * kBlock);
                }
        // 32 x 32 blocks in three channels, 3072 values in all.
        return total / ((kSide / kBlock) * (kSide / kBlock) * 3);
    };
    const double banded = blockError(false), diffused = blockError(true);
    EXPECT_LT(diffused, banded / 2) << "banded " << banded << ", diffused " << diffused;

    // 64 equal pixels, passed as rows of 8 with diffusion on. With no error to spread, a single
    // entry must do.
    const std::vector<uint8_t> flat(4 * 64, 200);
    themecore::GifEncoder::Palette palette;
    std::vector<uint8_t> indices;
    EXPECT_EQ(themecore::GifEncoder::quantize(flat.data(), 64, palette, indices, 256, nullptr, 8), 1);
}

// Chunks of a PNG file: type and data, with every CRC checked.
std::vector<std::pair<std::string, std::vector<uint8_t>>> pngChunks(const std::vector<uint8_t>& png) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    // Skips the eight-byte PNG signature.
    std::size_t at = 8;
    auto be32 = [&](std::size_t i) {
        return (uint32_t{png[i]} << 24) | (uint32_t{png[i + 1]} << 16) | (uint32_t{png[i + 2]} << 8) |
               png[i + 3];
    };
    // Twelve bytes are the length, type and CRC around the data, and so the whole of an empty
    // chunk such as IEND.
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        std::vector<uint8_t> data(png.begin() + at + 8, png.begin() + at + 8 + length);
        // The CRC covers the type and the data but not the length field, hence the start at at + 4
        // and the four extra bytes.
        EXPECT_EQ(be32(at + 8 + length), crc32(0, png.data() + at + 4, length + 4)) << type;
        chunks.emplace_back(type, data);
        at += 12 + length;
    }
    return chunks;
}

// Gives each test an empty folder for its outputs. The directory listings below depend on that, as
// leftovers of an earlier run would show up in them.
class PreviewOutputs : public testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this fixture in parallel processes.
        dir = testsupport::outputPath(std::string("preview-outputs-") +
                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Has no slash at its end; the tests add one before each name.
    std::string dir;
};

// Renders once with all preview kinds on, then holds each of them against the PNG frames of that
// run.
TEST_F(PreviewOutputs, RenderWritesGifApngAndContactSheetOfTheFrames) {
    ASSERT_EQ(
        themecore::runRender({testsupport::fixturePath("scene/default"), "--frames", "3", "--fps", "20",
                              "--size", "60x100", "--out", dir + "/frames", "--gif", dir + "/film.gif",
                              "--apng", dir + "/film.png", "--contact-sheet", dir + "/sheet.png", "--quiet"}),
        0);
    eng::Image first;
    ASSERT_TRUE(first.initWithImageFile(dir + "/frames/frame_0000.png"));

    int width = 0, height = 0;
    const std::vector<GifFrame> gif = decodeGif(readBytes(dir + "/film.gif"), width, height);
    ASSERT_EQ(gif.size(), 3u);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(gif[0].delay, 5);  // 1/20 s
    // The bottom-centre pixel of the first GIF frame is the rendered one within a palette step.
    const std::size_t probe = (99 * 60 + 30);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(gif[0].rgb[probe * 3 + c], first.getData()[probe * 4 + c], 8);
    // Later frames leave unchanged pixels transparent: drawn over the first, each is its frame.
    eng::Image last;
    ASSERT_TRUE(last.initWithImageFile(dir + "/frames/frame_0002.png"));
    int worst = 0;
    for (std::size_t i = 0; i < 60 * 100; ++i) {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(gif[2].rgb[i * 3 + c] - last.getData()[i * 4 + c]));
    }
    EXPECT_EQ(worst, 0);  // its few colours, exactly

    const std::vector<uint8_t> apng = readBytes(dir + "/film.png");
    const auto chunks = pngChunks(apng);
    std::vector<std::string> types;
    for (const auto& chunk : chunks) types.push_back(chunk.first);
    // The first picture travels as IDAT, which plain PNG readers know, and later ones as fdAT. An
    // fcTL goes before each of the three.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL", "fdAT",
                                               "IEND"}));
    ASSERT_EQ(chunks[1].second.size(), 8u);
    // The frame count is a big-endian number of four bytes, so index 3 is its lowest byte.
    EXPECT_EQ(chunks[1].second[3], 3);  // frame count
    // Sequence numbers run 0.. across fcTL and fdAT.
    std::vector<int> sequence;
    for (const auto& [type, data] : chunks) {
        // Both chunk kinds begin with their big-endian sequence number, and its lowest byte is
        // enough for so few. IDAT carries none, which is why three frames use five numbers.
        if (type == "fcTL" || type == "fdAT") sequence.push_back(data[3]);
    }
    EXPECT_EQ(sequence, (std::vector<int>{0, 1, 2, 3, 4}));
    // Without knowing animation, it is a plain PNG of the first frame.
    eng::Image still;
    ASSERT_TRUE(still.initWithImageFile(dir + "/film.png"));
    ASSERT_EQ(still.getWidth(), 60);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(still.getData()[probe * 4 + c], first.getData()[probe * 4 + c]);

    eng::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(dir + "/sheet.png"));
    // Two columns and two rows of full-size cells, each with its 16-pixel label, with 4-pixel gaps.
    EXPECT_EQ(sheet.getWidth(), 2 * 60 + 3 * 4);
    EXPECT_EQ(sheet.getHeight(), 2 * (100 + 16) + 3 * 4);
    // The same probe pixel, column 30 of row 99, moved right and down by the 4-pixel gap around
    // the first cell.
    const uint8_t* cell = sheet.getData() + ((4 + 99) * sheet.getWidth() + 4 + 30) * 4;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cell[c], first.getData()[probe * 4 + c]);
    // No temporary file is left beside the outputs.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// The frozen sample theme has some hundred colours a frame: the GIF shows each frame exactly.
TEST_F(PreviewOutputs, GifFramesWithFewColoursKeepExactlyTheirColours) {
    constexpr int kFrames = 4, kWidth = 135, kHeight = 240;
    ASSERT_EQ(
        themecore::runRender({testsupport::fixturePath("scene/default"), "--frames", std::to_string(kFrames),
                              "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--out",
                              dir + "/frames", "--gif", dir + "/film.gif", "--quiet"}),
        0);
    int width = 0, height = 0;
    const std::vector<GifFrame> gif = decodeGif(readBytes(dir + "/film.gif"), width, height);
    ASSERT_EQ(gif.size(), std::size_t{kFrames});
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        eng::Image frame;
        char name[32];
        std::snprintf(name, sizeof name, "/frames/frame_%04d.png", k);
        ASSERT_TRUE(frame.initWithImageFile(dir + name));
        std::set<uint32_t> colours;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < std::size_t{kWidth} * kHeight; ++i) {
            const uint8_t* p = frame.getData() + 4 * i;
            // Packs red, green and blue into one number so that the set counts distinct colours;
            // alpha is left out.
            colours.insert((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
            if (!std::equal(p, p + 3, gif[k].rgb.begin() + static_cast<std::ptrdiff_t>(3 * i))) ++differing;
        }
        // The bounds guard the fixture: too few colours would make the exact match prove little,
        // and too many would no longer fit a GIF palette.
        EXPECT_GT(colours.size(), 32u);
        EXPECT_LT(colours.size(), 255u);
        EXPECT_EQ(differing, 0u) << "of " << colours.size() << " colours";
    }
}

// Four frames and then two into the same folder: frames 2 and 3 must go, while files that merely
// look like frames must stay.
TEST_F(PreviewOutputs, ARenderRemovesTheLaterFramesOfAnEarlierLongerOne) {
    const std::string frames = dir + "/frames";
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("cli/clock"), "--frames", "4", "--size", "20x20",
                                    "--out", frames, "--quiet"}),
              0);
    // Files of other names are not ours to remove.
    const std::vector<std::string> others = {"frame_12.png", "frame_0009.png.bak", "frame_00a1.png",
                                             "notes.txt"};
    // The unnamed stream closes at the end of the statement, so the files are complete before the
    // second render looks at the folder.
    for (const std::string& other : others) std::ofstream(frames + "/" + other) << "keep";
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("cli/clock"), "--frames", "2", "--size", "20x20",
                                    "--out", frames, "--quiet"}),
              0);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(frames))
        names.insert(entry.path().filename());
    std::set<std::string> expected(others.begin(), others.end());
    expected.insert({"frame_0000.png", "frame_0001.png"});
    EXPECT_EQ(names, expected);
}

// First a run that must work without frames, then option sets that must be refused with their own
// message and before the output folder is made.
TEST_F(PreviewOutputs, NoFramesWritesOnlyThePreviewsAskedFor) {
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("cli/clock"), "--frames", "3", "--size", "20x20",
                                    "--out", dir + "/frames", "--no-frames", "--gif", dir + "/film.gif",
                                    "--contact-sheet", dir + "/sheet.png", "--quiet"}),
              0);
    // The listing also shows that no frames folder was created, not even an empty one.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"film.gif", "sheet.png"}));
    int width = 0, height = 0;
    EXPECT_EQ(decodeGif(readBytes(dir + "/film.gif"), width, height).size(), 3u);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--no-frames"}, "themecore: render --no-frames: nothing to write"},
        {{"--every", "2"}, "themecore: render --every: only the contact sheet"},
        {{"--every", "0", "--contact-sheet", dir + "/sheet.png"},
         "themecore: render --every: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        // The folder is named in each case, so its absence afterwards shows that the refusal came
        // first.
        args.insert(args.end(), {"--frames", "1", "--size", "8x8", "--out", dir + "/refused"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(themecore::runRender(args), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/refused"));
    }
}

// --every 2 of 6 frames: the cells show frames 0, 2 and 4, each labelled below with its number
// and time ("2  0.20 s" at 10 frames a second), drawn in the pinned face.
TEST_F(PreviewOutputs, TheContactSheetTakesEveryNthFrameAndLabelsEachCell) {
    constexpr int kWidth = 60, kHeight = 100, kGap = 4, kLabel = 16;
    ASSERT_EQ(themecore::runRender({testsupport::fixturePath("scene/default"), "--frames", "6", "--fps", "10",
                                    "--every", "2", "--size",
                                    std::to_string(kWidth) + "x" + std::to_string(kHeight), "--out",
                                    dir + "/frames", "--contact-sheet", dir + "/sheet.png", "--quiet"}),
              0);
    eng::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(dir + "/sheet.png"));
    ASSERT_EQ(sheet.getWidth(), 2 * kWidth + 3 * kGap);
    ASSERT_EQ(sheet.getHeight(), 2 * (kHeight + kLabel) + 3 * kGap);
    // Points at the RGBA bytes of a sheet pixel. The pointer is good while sheet lives, and the
    // coordinates are not checked.
    const auto at = [&](int x, int y) {
        return sheet.getData() + (static_cast<std::size_t>(y) * sheet.getWidth() + x) * 4;
    };
    for (int cell = 0; cell < 3; ++cell) {
        SCOPED_TRACE(cell);
        const int frame = 2 * cell;
        // Cells fill rows of two. Cell 2, for example, is in column 0 of row 1: left is 4 and top
        // is 4 + (100 + 16 + 4) = 124.
        const int left = kGap + (cell % 2) * (kWidth + kGap),
                  top = kGap + (cell / 2) * (kHeight + kLabel + kGap);
        eng::Image shown;
        ASSERT_TRUE(shown.initWithImageFile(dir + "/frames/frame_000" + std::to_string(frame) + ".png"));
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(
                        worst, std::abs(at(left + x, top + y)[c] -
                                        shown.getData()[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c]));
        EXPECT_EQ(worst, 0) << "frame " << frame;
        // The label's ink is the coverage of its text, white over the sheet's grey.
        eng::TextDefinition definition;
        // At 10 frames a second the frame number is also the tenths digit of the time, which holds
        // for numbers below 10.
        definition.text = std::to_string(frame) + "  0." + std::to_string(frame) + "0 s";
        definition.fontName = "Liberation Sans";
        definition.fontSize = 12;
        eng::TextBitmap text;
        ASSERT_TRUE(eng::Fonts::getInstance().renderText(definition, text));
        int inked = 0, mismatched = 0;
        // Text larger than the label strip is compared just as far as the strip reaches; two
        // columns are lost to the indent on the left.
        for (int y = 0; y < std::min(text.height, kLabel); ++y)
            for (int x = 0; x < std::min(text.width, kWidth - 2); ++x) {
                const int coverage = text.coverage[static_cast<std::size_t>(y) * text.width + x];
                // Blends white over grey 40: coverage 0 gives 40, 255 gives 255, and 128 gives
                // 37720 / 255 = 147.
                const int expected = (40 * (255 - coverage) + 255 * coverage) / 255;
                if (coverage > 128) ++inked;
                // The text starts two pixels in from the left edge of the cell, right under the
                // picture. One step of difference is allowed for rounding.
                if (std::abs(at(left + 2 + x, top + kHeight + y)[0] - expected) > 1) ++mismatched;
            }
        // Guards against an empty text bitmap, which would match a blank label.
        EXPECT_GT(inked, 20);
        EXPECT_EQ(mismatched, 0);
    }
    // The fourth place stays empty.
    EXPECT_EQ(at(kGap + kWidth + kGap + kWidth / 2, kGap + kHeight + kLabel + kGap + kHeight / 2)[0], 40);
}

// A wrong extension or an impossible folder has to be found before any frame is drawn, so that a
// long render is not lost at its end.
TEST_F(PreviewOutputs, BadNamesAndUnwritablePlacesAreRefusedBeforeRendering) {
    const std::string file = testsupport::fixturePath("cli/halves4x2.png");
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--gif", dir + "/film.png"}, 2},
        {{"--apng", dir + "/film.gif"}, 2},
        {{"--contact-sheet", dir + "/sheet.jpg"}, 2},
        {{"--gif", file + "/film.gif"}, 2},  // a file where a directory should be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "1", "--size", "8x8", "--out", dir + "/frames"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(themecore::runRender(args), c.status);
        const std::string err = testing::internal::GetCapturedStderr();
        // Finding the text at position 0 means the message starts with it and names the option at
        // fault, such as "themecore: render --gif".
        EXPECT_EQ(err.rfind("themecore: render " + c.args[0], 0), 0u) << err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/frames")) << "rendered before refusing";
    }
}

}  // namespace

namespace {

TEST(GifEncoder, AnUnfinishedFileLeavesNothingBehind) {
    const std::string dir = testsupport::outputPath("preview-unfinished");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // Lives in an inner block so that its destructor has run before the folder is examined.
        themecore::GifEncoder encoder;
        std::string why;
        const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        ASSERT_TRUE(encoder.open(dir + "/film.gif", 4, 4, why)) << why;
        ASSERT_TRUE(encoder.addFrame(rgba.data(), 5, why)) << why;
        // The job stops here, as after a failed frame.
    }
    // Covers temporary files as well as film.gif itself.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
