// A picture header may claim any size; pixel memory is only reserved when the data that
// follows could hold that many pixels. Inputs come from the image fuzz target's findings.
#include "engine/platform/Image.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void putBig32(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A PNG whose header claims width × height and whose image data holds the first `rows` rows
// (of a transparent picture), after a private chunk of `paddingBytes` that decoders skip.
std::string pngWithRows(uint32_t width, uint32_t height, uint32_t rows, std::size_t paddingBytes = 0) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&png](const char* type, const std::string& body) {
        std::string length(4, '\0');
        putBig32(length, 0, static_cast<uint32_t>(body.size()));
        const std::string typed = std::string(type, 4) + body;
        std::string crc(4, '\0');
        putBig32(crc, 0,
                 static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
        png += length + typed + crc;
    };
    std::string ihdr(13, '\0');
    putBig32(ihdr, 0, width);
    putBig32(ihdr, 4, height);
    ihdr[8] = 8;  // bit depth
    ihdr[9] = 6;  // RGBA
    chunk("IHDR", ihdr);
    if (paddingBytes > 0) chunk("prVt", std::string(paddingBytes, 'x'));
    const std::string filtered(std::size_t{rows} * (1 + 4 * std::size_t{width}), '\0');
    std::vector<Bytef> packed(compressBound(filtered.size()));
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(filtered.data()), filtered.size());
    chunk("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    chunk("IEND", "");
    return png;
}

// A PNG whose header claims width × height but whose image data is one short deflate stream.
std::string shortPng(uint32_t width, uint32_t height) {
    return pngWithRows(width, height, 1);
}

bool decode(eng::Image& image, const std::string& bytes) {
    return image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(ImageClaimTest, ShortDataWithALargeClaimIsRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    };
    // The JPEG fixture (16×8) with its frame header rewritten to claim 8192×8192.
    std::string jpeg = readBytes(testsupport::fixturePath("cli/halves16x8.jpg"));
    ASSERT_FALSE(jpeg.empty());
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = jpeg[i + 7] = char(0x20);  // 0x2000 = 8192, height then width
            jpeg[i + 6] = jpeg[i + 8] = 0;
            break;
        }
    }
    const Case cases[] = {
        {"png 8192x8192", shortPng(8192, 8192), "PNG data too short for 8192x8192 pixels"},
        {"png 8192x1", shortPng(8192, 1) + std::string(), ""},  // fits its data: decodes
        {"jpeg 8192x8192", jpeg, "JPEG data too short for 8192x8192 pixels"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        eng::Image image;
        const bool decoded = decode(image, c.bytes);
        if (*c.line) {
            EXPECT_FALSE(decoded) << c.name;
            EXPECT_TRUE(log.contains(c.line)) << c.name;
            EXPECT_TRUE(image.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(decoded) << c.name;
            EXPECT_EQ(image.getWidth(), 8192) << c.name;
        }
    }
}

TEST(ImageClaimTest, AFileOfSomeMegabytesIsWeighedWithoutWrapping) {
    // 128×128 pixels behind 4 MB of metadata: the whole file is 4157733 bytes, which (with the
    // slack) times the deflate ratio of 1032 lies 40232 bytes past 2^32. A 32-bit size_t
    // wrapped there and refused the picture for data too short to hold its 64 KiB of rows.
    constexpr std::size_t kFileBytes = 4157733;
    const std::string unpadded = pngWithRows(128, 128, 128);
    constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC
    const std::string bytes = pngWithRows(128, 128, 128, kFileBytes - unpadded.size() - kChunkFrameBytes);
    ASSERT_EQ(bytes.size(), kFileBytes);
    testsupport::LogCapture log;
    eng::Image image;
    EXPECT_TRUE(decode(image, bytes));
    EXPECT_FALSE(log.contains("too short"));
    EXPECT_EQ(image.getWidth(), 128);
    EXPECT_EQ(image.getHeight(), 128);
}

TEST(ImageClaimTest, AChunkClaimingGigabytesIsRefused) {
    // Found by the image fuzz target: a 4×2 grey picture whose transparency chunk runs into a
    // chunk header of length 0x6f6f6f6f (1.8 GB) that the decoder used to reserve up front.
    const std::string bytes(
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x02\x08\0\0\0\0Z\xc3\x22\xbf"
        "\0\0\0\x06tRNS\0@oooooooooooozTXt",
        59);
    testsupport::LogCapture log;
    eng::Image image;
    EXPECT_FALSE(decode(image, bytes));
    EXPECT_TRUE(log.contains("PNG decoding failed"));
}

TEST(ImageClaimTest, HighlyCompressedPicturesThatHoldTheirPixelsStillDecode) {
    // One colour over 2048×2048 packs about a thousand to one: legitimate, and decoded.
    const int side = 2048;
    std::vector<uint8_t> pixels(std::size_t(side) * side * 4, 0);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    eng::Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), pixels.size(), side, side, false));
    for (const char* name : {"flat.png", "flat.jpg"}) {
        const std::string path = testsupport::outputPath(std::string("image_claim_") + name);
        ASSERT_TRUE(source.saveToFile(path)) << name;
        eng::Image image;
        EXPECT_TRUE(image.initWithImageFile(path)) << name;
        EXPECT_EQ(image.getWidth(), side) << name;
        std::filesystem::remove(path);
    }
}
