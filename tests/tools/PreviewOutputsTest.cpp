#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/GifEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A GIF decoder just big enough for what GifEncoder writes: frames with a local palette.
struct GifFrame {
    int delay = 0;
    std::vector<uint8_t> rgb;
};
std::vector<GifFrame> decodeGif(const std::vector<uint8_t>& gif, int& width, int& height) {
    std::vector<GifFrame> frames;
    if (gif.size() < 13 || std::string(gif.begin(), gif.begin() + 6) != "GIF89a") return frames;
    width = gif[6] | (gif[7] << 8);
    height = gif[8] | (gif[9] << 8);
    std::size_t at = 13;
    int delay = 0, transparent = -1;
    // Frames are drawn over the ones before, as a viewer keeps them (disposal 1).
    std::vector<uint8_t> canvas(static_cast<std::size_t>(width) * height * 3, 0);
    while (at < gif.size() && gif[at] != 0x3b) {
        if (gif[at] == 0x21) {
            if (gif[at + 1] == 0xf9) {
                delay = gif[at + 4] | (gif[at + 5] << 8);
                transparent = (gif[at + 3] & 1) ? gif[at + 6] : -1;
            }
            at += 2;
            while (gif[at]) at += gif[at] + 1;
            ++at;
            continue;
        }
        if (gif[at] != 0x2c) return {};
        const int flags = gif[at + 9];
        at += 10;
        const int colours = 2 << (flags & 7);
        const uint8_t* palette = gif.data() + at;
        at += 3 * colours;
        const int minCode = gif[at++];
        std::vector<uint8_t> data;
        while (gif[at]) {
            data.insert(data.end(), gif.begin() + at + 1, gif.begin() + at + 1 + gif[at]);
            at += gif[at] + 1;
        }
        ++at;
        // LZW
        const int clear = 1 << minCode, end = clear + 1;
        std::vector<std::vector<uint8_t>> table;
        auto reset = [&] {
            table.assign(end + 1, {});
            for (int i = 0; i < clear; ++i) table[i] = {static_cast<uint8_t>(i)};
        };
        reset();
        int size = minCode + 1, previous = -1;
        std::size_t bit = 0;
        std::vector<uint8_t> indices;
        while (bit + size <= data.size() * 8) {
            int code = 0;
            for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
            if (code == clear) {
                reset();
                size = minCode + 1;
                previous = -1;
                continue;
            }
            if (code == end) break;
            std::vector<uint8_t> entry;
            if (code < static_cast<int>(table.size())) {
                entry = table[code];
                if (previous >= 0) {
                    std::vector<uint8_t> added = table[previous];
                    added.push_back(entry[0]);
                    table.push_back(added);
                }
            } else {
                entry = table[previous];
                entry.push_back(entry[0]);
                table.push_back(entry);
            }
            indices.insert(indices.end(), entry.begin(), entry.end());
            previous = code;
            if (static_cast<int>(table.size()) == (1 << size) && size < 12) ++size;
        }
        if (indices.size() != canvas.size() / 3) return {};
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (indices[i] == transparent) continue;
            std::copy(palette + 3 * indices[i], palette + 3 * indices[i] + 3, canvas.begin() + 3 * i);
        }
        frames.push_back({delay, canvas});
    }
    return frames;
}

TEST(GifEncoder, LzwRoundTripsLongAndRepetitiveRuns) {
    // Long enough to fill the 4096-code table several times, with runs and noise mixed, in at
    // most 4 x 32 colours: each keeps a palette entry of its own.
    std::vector<uint8_t> rgba;
    const int width = 300, height = 200;
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool noisy = y % 50 < 10;
            const uint8_t r = static_cast<uint8_t>((noisy ? seed >> 24 : x) & 0xf8);
            rgba.insert(rgba.end(), {r, static_cast<uint8_t>(y / 50 * 40), 64, 255});
        }
    }
    const std::string path = testsupport::outputPath("preview-lzw.gif");
    themecore::GifEncoder encoder;
    std::string why;
    ASSERT_TRUE(encoder.open(path, width, height, why)) << why;
    ASSERT_TRUE(encoder.addFrame(rgba.data(), 7, why)) << why;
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
    EXPECT_LE(worst, 4);  // the middle of a 5-bit step
}

TEST(GifEncoder, QuantizerKeepsAFewColoursExactlyAndCapsManyAt256) {
    std::vector<uint8_t> few = {0, 0, 0, 255, 248, 0, 0, 255, 0, 248, 0, 255, 0, 0, 248, 255};
    themecore::GifEncoder::Palette palette;
    std::vector<uint8_t> indices;
    EXPECT_EQ(themecore::GifEncoder::quantize(few.data(), 4, palette, indices), 4);
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(palette[indices[i]][c], few[i * 4 + c], 4);
    }
    std::vector<uint8_t> many;
    for (int i = 0; i < 65536; ++i) {
        many.insert(many.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
                                 static_cast<uint8_t>(i * 7), 255});
    }
    EXPECT_EQ(themecore::GifEncoder::quantize(many.data(), 65536, palette, indices), 256);
}

// Chunks of a PNG file: type and data, with every CRC checked.
std::vector<std::pair<std::string, std::vector<uint8_t>>> pngChunks(const std::vector<uint8_t>& png) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    std::size_t at = 8;
    auto be32 = [&](std::size_t i) {
        return (uint32_t{png[i]} << 24) | (uint32_t{png[i + 1]} << 16) | (uint32_t{png[i + 2]} << 8) |
               png[i + 3];
    };
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        std::vector<uint8_t> data(png.begin() + at + 8, png.begin() + at + 8 + length);
        EXPECT_EQ(be32(at + 8 + length), crc32(0, png.data() + at + 4, length + 4)) << type;
        chunks.emplace_back(type, data);
        at += 12 + length;
    }
    return chunks;
}

class PreviewOutputs : public testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this fixture in parallel processes.
        dir = testsupport::outputPath(std::string("preview-outputs-") +
                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::string dir;
};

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
    EXPECT_LE(worst, 4);  // the middle of a 5-bit palette step

    const std::vector<uint8_t> apng = readBytes(dir + "/film.png");
    const auto chunks = pngChunks(apng);
    std::vector<std::string> types;
    for (const auto& chunk : chunks) types.push_back(chunk.first);
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL", "fdAT",
                                               "IEND"}));
    ASSERT_EQ(chunks[1].second.size(), 8u);
    EXPECT_EQ(chunks[1].second[3], 3);  // frame count
    // Sequence numbers run 0.. across fcTL and fdAT.
    std::vector<int> sequence;
    for (const auto& [type, data] : chunks) {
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
    // Two columns and two rows of full-size cells with 4-pixel gaps.
    EXPECT_EQ(sheet.getWidth(), 2 * 60 + 3 * 4);
    EXPECT_EQ(sheet.getHeight(), 2 * 100 + 3 * 4);
    const uint8_t* cell = sheet.getData() + ((4 + 99) * sheet.getWidth() + 4 + 30) * 4;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cell[c], first.getData()[probe * 4 + c]);
    // No temporary file is left beside the outputs.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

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
        themecore::GifEncoder encoder;
        std::string why;
        const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        ASSERT_TRUE(encoder.open(dir + "/film.gif", 4, 4, why)) << why;
        ASSERT_TRUE(encoder.addFrame(rgba.data(), 5, why)) << why;
        // The job stops here, as after a failed frame.
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
