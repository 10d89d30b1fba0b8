/*
 * Checks how pictures are decoded to RGBA and written back to disk, using small fixtures, pictures
 * built in memory and deliberately damaged bytes. Most inputs go through `decode` or a file load,
 * and `pixel` then picks out single values to compare with worked-out ones.
 * `expectStreamedDecodeEqualsPlain` decodes the same bytes twice, with and without a row stream,
 * so the two routes are held to one result. JPEG inputs are produced on the spot, either by the
 * engine's own writer or by libjpeg directly. Tests that write files use paths named after the
 * running test, because they may run in parallel processes.
 */
#include "engine/platform/Image.h"

#include "engine/platform/RowStream.h"

#include "tests/support/Fixtures.h"
#include "tests/support/HostileThemes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Rgba = std::array<int, 4>;

// A file that can't be opened gives an empty string, not an error, so tests that loop over the
// contents first assert a minimum size.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The image gets a pointer into `bytes`, so the string must outlive the call; temporaries passed
// by the tests live until the full expression ends.
bool decode(eng::Image& image, const std::string& bytes) {
    return image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Decodes through a row stream read on another thread, as a decode worker and a texture
// upload do: the rows the reader is handed and the decoded picture must both equal what a
// plain decode makes.
void expectStreamedDecodeEqualsPlain(const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    eng::Image::Decoded plain, streamed;
    // This assertion runs before the reader thread exists. Returning early later, with the thread
    // still joinable, would terminate the whole test program.
    ASSERT_TRUE(eng::Image::decodePicture(data, bytes.size(), plain, nullptr));
    eng::RowStream stream;
    // Sized from the plain decode and filled with zeros. The reader copies into it without a
    // bounds check, and a row it never receives stays zero and shows up in the final comparison.
    std::vector<uint8_t> handed(plain.pixels.size(), 0);
    bool readWell = false;
    std::thread reader([&] {
        readWell = stream.read([&](const uint8_t* rows, int width, int firstRow, int rowCount) {
            const std::size_t rowBytes = std::size_t(width) * 4;
            // `firstRow` places the band: in a picture 4 pixels wide a row takes 16 bytes, so a
            // band starting at row 1 is copied to offset 16.
            std::copy(rows, rows + rowBytes * rowCount, handed.begin() + rowBytes * firstRow);
        });
    });
    const bool decoded = eng::Image::decodePicture(data, bytes.size(), streamed, &stream);
    // Called after a failed decode too, since the reader may still be waiting for rows and the
    // join below would then never return.
    stream.end(decoded);
    // Joining comes before the assertions for two reasons: `readWell` and `handed` are written by
    // the other thread, and a failed ASSERT must not leave the function with that thread unjoined.
    reader.join();
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(readWell);
    EXPECT_EQ(streamed.width, plain.width);
    EXPECT_EQ(streamed.height, plain.height);
    EXPECT_EQ(streamed.premultiplied, plain.premultiplied);
    EXPECT_EQ(streamed.pixels, plain.pixels);
    EXPECT_EQ(handed, plain.pixels);
}

// Rows are tightly packed, four bytes a pixel: (3, 1) in a picture 4 wide starts at byte (1 × 4 +
// 3) × 4 = 28. Nothing checks the range, so callers first assert that the decode succeeded.
// Returning ints makes a failure print numbers instead of characters.
Rgba pixel(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (std::size_t(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// --- Every PNG colour type and depth, expanded to RGBA and premultiplied -------------------

struct Probe {
    // The expected colour is the stored, premultiplied one: pure red at alpha 128 is written {128,
    // 0, 0, 128}, not {255, 0, 0, 128}.
    int x, y;
    Rgba rgba;
};

struct PngCase {
    const char* file;
    // Also true for files whose transparency comes from a tRNS chunk and not from an alpha
    // channel. The same flag is the expected answer for premultiplication, since an opaque picture
    // reports none.
    bool hasAlpha;
    std::vector<Probe> probes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `PngCase`. It makes reports show the file name in place of the raw bytes of the struct.
void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.file;
}

class PngColourTypes : public testing::TestWithParam<PngCase> {};

TEST_P(PngColourTypes, DecodeToPremultipliedRgba) {
    const PngCase& c = GetParam();
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(testsupport::fixturePath(std::string("images/") + c.file)));
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 2);
    // 32 bytes: no padding at the end of a row.
    EXPECT_EQ(image.getDataLen(), 4u * 2u * 4u);
    EXPECT_EQ(image.getFileType(), eng::Image::Format::PNG);
    EXPECT_EQ(image.hasAlpha(), c.hasAlpha);
    EXPECT_EQ(image.hasPremultipliedAlpha(), c.hasAlpha);
    for (const Probe& probe : c.probes)
        EXPECT_EQ(pixel(image, probe.x, probe.y), probe.rgba) << "at " << probe.x << "," << probe.y;
}

// Runs over the whole fixture table, including the interlaced file, whose rows are not completed
// in a single pass from top to bottom.
TEST_P(PngColourTypes, StreamedDecodeEqualsPlainDecode) {
    expectStreamedDecodeEqualsPlain(
        readBytes(testsupport::fixturePath(std::string("images/") + GetParam().file)));
}

// Expected values: premultiplied c × a / 255 rounded; 16-bit samples scaled v × 255 / 65535.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PngColourTypes,
    testing::Values(
        PngCase{"gray1.png",
                false,
                {{0, 0, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}}, {1, 1, {255, 255, 255, 255}}}},
        PngCase{"gray2.png",
                false,
                {{1, 0, {85, 85, 85, 255}}, {2, 0, {170, 170, 170, 255}}, {0, 1, {255, 255, 255, 255}}}},
        PngCase{"gray4.png",
                false,
                {{1, 0, {85, 85, 85, 255}}, {3, 0, {255, 255, 255, 255}}, {3, 1, {0, 0, 0, 255}}}},
        PngCase{"gray8.png", false, {{1, 0, {64, 64, 64, 255}}, {2, 1, {64, 64, 64, 255}}}},
        PngCase{"gray16.png",
                false,
                {{1, 0, {64, 64, 64, 255}}, {2, 0, {128, 128, 128, 255}}, {3, 0, {255, 255, 255, 255}}}},
        PngCase{"gray8_trns.png",
                true,
                {{1, 0, {0, 0, 0, 0}}, {2, 0, {128, 128, 128, 255}}, {2, 1, {0, 0, 0, 0}}}},
        PngCase{"gray_alpha8.png",
                true,
                {{0, 0, {100, 100, 100, 128}}, {2, 0, {0, 0, 0, 0}}, {3, 1, {20, 20, 20, 51}}}},
        PngCase{"gray_alpha16.png",
                true,
                {{0, 0, {100, 100, 100, 128}}, {1, 0, {255, 255, 255, 255}}, {3, 0, {20, 20, 20, 51}}}},
        PngCase{"rgb8.png",
                false,
                {{0, 0, {255, 0, 0, 255}}, {3, 0, {10, 20, 30, 255}}, {2, 1, {0, 0, 255, 255}}}},
        PngCase{"rgb16.png", false, {{1, 0, {0, 255, 0, 255}}, {3, 1, {10, 20, 30, 255}}}},
        PngCase{"rgb8_trns.png",
                true,
                {{0, 0, {255, 0, 0, 255}}, {1, 0, {0, 0, 0, 0}}, {3, 1, {10, 20, 30, 255}}}},
        PngCase{"rgba8.png",
                true,
                {{0, 0, {128, 0, 0, 128}},
                 {1, 0, {0, 0, 255, 255}},
                 {2, 0, {0, 0, 0, 0}},
                 {3, 0, {20, 40, 10, 51}}}},
        PngCase{
            "rgba16.png", true, {{0, 0, {128, 0, 0, 128}}, {2, 1, {0, 0, 0, 0}}, {3, 1, {20, 40, 10, 51}}}},
        PngCase{"rgba8_interlaced.png",
                true,
                {{0, 0, {255, 0, 0, 255}},
                 {1, 0, {0, 255, 0, 255}},
                 {3, 0, {0, 0, 0, 0}},
                 {0, 1, {10, 20, 30, 255}},
                 {1, 1, {128, 0, 0, 128}},
                 {3, 1, {70, 80, 90, 255}}}},
        PngCase{"palette1.png",
                false,
                {{0, 0, {255, 0, 0, 255}}, {1, 0, {0, 255, 0, 255}}, {0, 1, {0, 255, 0, 255}}}},
        PngCase{"palette2.png",
                false,
                {{3, 0, {255, 255, 0, 255}}, {0, 1, {255, 255, 0, 255}}, {2, 0, {0, 0, 255, 255}}}},
        PngCase{"palette4.png", false, {{3, 0, {15, 15, 15, 255}}, {1, 0, {0, 255, 0, 255}}}},
        PngCase{"palette8.png", false, {{2, 0, {0, 0, 255, 255}}, {3, 0, {255, 255, 0, 255}}}},
        PngCase{"palette8_trns.png",
                true,
                {{0, 0, {0, 0, 0, 0}},
                 {1, 0, {0, 128, 0, 128}},
                 {2, 0, {0, 0, 255, 255}},
                 {3, 1, {0, 0, 0, 0}}}}));

// --- Size limit: refused from the header, before libpng is asked for anything --------------

TEST(ImageLimits, OversizedHeadersAreRefusedBeforeDecoding) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"huge_header.png", "over 8192 pixels"},
        {"wide_header.png", "over 8192 pixels"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message logged for the first file can't satisfy the
        // check for the second.
        testsupport::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(image.initWithImageFile(testsupport::fixturePath(std::string("images/") + c.file)))
            << c.file;
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(log.contains(c.why)) << c.file;
        // The decoder proper never ran: it would have reported its own failure.
        EXPECT_FALSE(log.contains("PNG decoding failed")) << c.file;
    }
}

// The limit is inclusive and applies to each side by itself: 8193 × 1 is refused although it has
// far fewer pixels than the accepted 8192 × 8192. Zero and negative sizes are refused as well.
TEST(ImageLimits, SizeCheckBoundaries) {
    EXPECT_TRUE(eng::Image::checkSize(8192, 8192, "test"));
    EXPECT_FALSE(eng::Image::checkSize(8193, 1, "test"));
    EXPECT_FALSE(eng::Image::checkSize(1, 8193, "test"));
    EXPECT_FALSE(eng::Image::checkSize(0, 10, "test"));
    EXPECT_FALSE(eng::Image::checkSize(-1, 10, "test"));
}

// --- Corrupt and truncated input --------------------------------------------------------

TEST(ImageCorrupt, TruncatedPngFailsAtEveryLength) {
    const std::string good = readBytes(testsupport::fixturePath("images/rgba8.png"));
    // Without this, an unreadable fixture would give an empty string, the loop would not run and
    // the test would pass having checked nothing.
    ASSERT_GT(good.size(), 40u);
    // Goes from no bytes at all to all but the last one, so a decoder that stops as soon as it has
    // its pixels, without reading to the end of the file, fails here.
    for (std::size_t length = 0; length < good.size(); ++length) {
        testsupport::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(decode(image, good.substr(0, length))) << "length " << length;
        EXPECT_TRUE(image.isEmpty());
    }
}

// The offsets follow from the PNG layout. The signature and the IHDR chunk's length and type take
// 16 bytes, so 18 is inside the width, where 0x5A turns 4 into 23044. IHDR ends at 33 and the next
// chunk's data begins at 41, so 45 is in the payload. The closing IEND chunk takes 12 bytes, so 14
// from the end falls in the checksum before it.
TEST(ImageCorrupt, DamagedPngChunksFail) {
    const std::string good = readBytes(testsupport::fixturePath("images/rgb8.png"));
    // IHDR data, the IDAT payload and the IDAT checksum.
    for (std::size_t offset : {std::size_t{18}, std::size_t{45}, good.size() - 14}) {
        std::string bad = good;
        // XOR with a non-zero value changes the byte whatever it held, which a plain assignment
        // would not guarantee.
        bad[offset] = static_cast<char>(bad[offset] ^ 0x5A);
        testsupport::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(decode(image, bad)) << "offset " << offset;
    }
}

// One image takes all three failing inputs in turn. The log is read once after the first two, so
// it shows that at least one of them was reported as unknown, not both.
TEST(ImageCorrupt, UnknownBytesAreRefused) {
    testsupport::LogCapture log;
    eng::Image image;
    EXPECT_FALSE(decode(image, "GIF89a not a supported picture"));
    EXPECT_FALSE(decode(image, ""));
    EXPECT_TRUE(log.contains("unknown picture format"));
    EXPECT_FALSE(image.initWithImageFile(testsupport::fixturePath("images/does-not-exist.png")));
}

// A JPEG made by our own writer from a known pattern.
std::string makeJpeg(int width, int height) {
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            // At width 32 the colour changes at column 16, which leaves wide flat areas on both
            // sides for tests to probe.
            const bool left = x < width / 2;
            p[0] = left ? 200 : 20;
            p[1] = 100;
            p[2] = left ? 20 : 220;
            // Opaque throughout, so premultiplying leaves the colours as they are and JPEG's lack
            // of alpha loses nothing.
            p[3] = 255;
        }
    eng::Image image;
    // EXPECT and not ASSERT, here and below: a GoogleTest ASSERT returns without a value, so it
    // can't be used in a function that returns a string.
    EXPECT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), width, height, false));
    // One file per test: test programs run their tests in parallel processes.
    const std::string path = testsupport::outputPath(
        std::string("pattern-") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".jpg");
    EXPECT_TRUE(image.saveToFile(path));
    return readBytes(path);
}

TEST(ImageJpeg, DecodesWhatTheWriterWrote) {
    const std::string jpeg = makeJpeg(32, 16);
    eng::Image image;
    ASSERT_TRUE(decode(image, jpeg));
    EXPECT_EQ(image.getFileType(), eng::Image::Format::JPEG);
    EXPECT_EQ(image.getWidth(), 32);
    EXPECT_EQ(image.getHeight(), 16);
    EXPECT_FALSE(image.hasAlpha());
    // Columns 4 and 28 lie well away from the edge at column 16, where lossy coding can blend the
    // two colours. The tolerance of 8 covers what remains of the loss.
    const Rgba left = pixel(image, 4, 8), right = pixel(image, 28, 8);
    const Rgba expectLeft{200, 100, 20, 255}, expectRight{20, 100, 220, 255};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(left[c], expectLeft[c], 8) << "channel " << c;
        EXPECT_NEAR(right[c], expectRight[c], 8) << "channel " << c;
    }
}

// Grey and (Adobe, inverted) CMYK JPEGs written with libjpeg directly: both come out as RGBA.
std::string writeJpegWithComponents(J_COLOR_SPACE space, int components, const uint8_t* sample) {
    const int width = 16, height = 8;
    std::vector<uint8_t> pixels(std::size_t(width) * height * components);
    // Repeats one sample over the whole picture, so any pixel can be probed. `sample` must hold at
    // least `components` values; for grey only the first is read.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = sample[i % components];
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be in place before the compressor is created, as creation itself
    // can report an error. The standard handler ends the process on a fatal one.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Null and zero tell `jpeg_mem_dest` to allocate the buffer itself, with malloc, and to leave
    // it to the caller to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    // Reads `in_color_space` to choose the file's colour space, so that field must be set first.
    // It also sets a default quality, so the call for 95 has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // `jpeg_write_scanlines` advances `next_scanline`, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[std::size_t(info.next_scanline) * width * components];
        jpeg_write_scanlines(&info, &row, 1);
    }
    // `buffer` and `size` have their final values only after this call, so the copy is made below
    // it.
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer.
    std::free(buffer);
    return bytes;
}

TEST(ImageJpeg, GreyAndCmykBecomeRgba) {
    struct Case {
        const char* what;
        J_COLOR_SPACE space;
        int components;
        // Unused places are zero; grey reads only the first.
        std::array<uint8_t, 4> sample;
        // For inverted CMYK the expected channel is ink × black / 255: 255 × 128 / 255 = 128 for
        // the half-black case.
        Rgba expected;
    };
    const Case cases[] = {
        {"grey", JCS_GRAYSCALE, 1, {90, 0, 0, 0}, {90, 90, 90, 255}},
        // Inverted CMYK: no cyan ink (255), full magenta and yellow (0), no black (255): red.
        {"cmyk red", JCS_CMYK, 4, {255, 0, 0, 255}, {255, 0, 0, 255}},
        // Half black over no ink: mid grey.
        {"cmyk grey", JCS_CMYK, 4, {255, 255, 255, 128}, {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        eng::Image image;
        ASSERT_TRUE(decode(image, writeJpegWithComponents(c.space, c.components, c.sample.data()))) << c.what;
        EXPECT_EQ(image.getWidth(), 16);
        const Rgba p = pixel(image, 5, 3);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.expected[i], 4) << c.what << " channel " << i;
        // The helper's assertions report its own lines, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.what);
        expectStreamedDecodeEqualsPlain(writeJpegWithComponents(c.space, c.components, c.sample.data()));
    }
    // Adds an ordinary colour JPEG to the one- and four-component ones above.
    expectStreamedDecodeEqualsPlain(makeJpeg(32, 16));
}

// Length 2 is the start-of-image marker alone and 3 cuts the next marker in half. Losing only the
// last 10 bytes is the subtle case: libjpeg treats a premature end of data as a warning and can
// still deliver a full picture, yet the image must refuse it.
TEST(ImageCorrupt, TruncatedAndDamagedJpegFail) {
    const std::string jpeg = makeJpeg(32, 16);
    // Keeps the fixed length 150 a real truncation and `jpeg.size() - 10` from wrapping around.
    ASSERT_GT(jpeg.size(), 200u);
    for (std::size_t length : {std::size_t{0}, std::size_t{2}, std::size_t{3}, std::size_t{20},
                               std::size_t{150}, jpeg.size() / 2, jpeg.size() - 10}) {
        testsupport::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(decode(image, jpeg.substr(0, length))) << "length " << length;
        EXPECT_TRUE(image.isEmpty());
    }
    // A broken marker segment right after the start of image.
    std::string bad = jpeg;
    // Bytes 0 and 1 are the start of image, 2 and 3 the next marker, 4 and 5 that segment's
    // length. The segment now claims 65535 bytes, far more than this small picture has.
    bad[4] = static_cast<char>(0xFF);
    bad[5] = static_cast<char>(0xFF);
    testsupport::LogCapture log;
    eng::Image image;
    EXPECT_FALSE(decode(image, bad));
}

TEST(ImageLimits, OversizedJpegHeaderIsRefused) {
    std::string jpeg = makeJpeg(16, 16);
    // Baseline start-of-frame: FF C0, length (2), precision (1), height (2), width (2).
    const std::size_t sof = jpeg.find("\xFF\xC0", 2);
    ASSERT_NE(sof, std::string::npos);
    // From the marker, height is at offsets 5 and 6 and width at 7 and 8, high byte first.
    jpeg[sof + 5] = static_cast<char>(0xEA);  // 60000 = 0xEA60
    jpeg[sof + 6] = static_cast<char>(0x60);
    jpeg[sof + 7] = static_cast<char>(0xEA);
    jpeg[sof + 8] = static_cast<char>(0x60);
    testsupport::LogCapture log;
    eng::Image image;
    EXPECT_FALSE(decode(image, jpeg));
    // Ties the refusal to the size limit; a file patched like this could also fail for other
    // reasons.
    EXPECT_TRUE(log.contains("over 8192 pixels"));
}

// A progressive picture is read scan by scan, each scan a pass over all its coefficients: the
// number of scans is bounded however few bytes each one takes.
TEST(ImageLimits, ProgressiveJpegOfMoreScansThanTheLimitIsRefused) {
    // The limit itself must still decode and one more must not, which pins the comparison as
    // inclusive.
    for (int scans : {10, eng::Image::kMaxJpegScans, eng::Image::kMaxJpegScans + 1}) {
        SCOPED_TRACE(std::to_string(scans) + " scans");
        const std::string jpeg = hostile::progressiveJpeg(scans);
        ASSERT_FALSE(jpeg.empty());
        testsupport::LogCapture log;
        eng::Image image;
        const bool refused = scans > eng::Image::kMaxJpegScans;
        EXPECT_EQ(decode(image, jpeg), !refused);
        // The message spells out 100, so a change to `kMaxJpegScans` needs a change here too.
        EXPECT_EQ(log.contains("JPEG decoding failed: more than 100 scans"), refused);
        EXPECT_EQ(image.getWidth(), refused ? 0 : 16);
    }
}

// Chunks the decoder never uses (text, colour profiles, ...) are skipped unread: a picture
// carrying a hundred megabytes of compressed text decodes like one without (what it then costs
// is measured by the hostile-theme tests and bench_hostile).
TEST(ImageLimits, TextChunksAreSkippedUnread) {
    constexpr unsigned char kRed[4] = {255, 0, 0, 255};
    // Twenty chunks of 7 × 1048576 = 7340032 bytes, about 147 million in total.
    const std::vector<std::string> chunks(20, hostile::zTxtChunk(std::size_t{7} << 20));
    const std::string chatty = hostile::png(16, 16, kRed, chunks);
    eng::Image image;
    ASSERT_TRUE(decode(image, chatty));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(pixel(image, 8, 8), (Rgba{255, 0, 0, 255}));
}

// --- Writing, format by extension --------------------------------------------------------

class ImageWrite : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testsupport::outputPath("image-write")) /
               testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, since two of the tests count the entries in this
        // directory.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // `source_` being loaded.
        ASSERT_TRUE(source_.initWithImageFile(testsupport::fixturePath("images/rgba8.png")));
    }
    std::string at(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
    eng::Image source_;
};

TEST_F(ImageWrite, ExtensionChoosesTheFormatInAnyCase) {
    struct Case {
        const char* name;
        eng::Image::Format format;
    };
    const Case cases[] = {{"a.png", eng::Image::Format::PNG},   {"b.PNG", eng::Image::Format::PNG},
                          {"c.jpg", eng::Image::Format::JPEG},  {"d.jpeg", eng::Image::Format::JPEG},
                          {"e.JPEG", eng::Image::Format::JPEG}, {"f.Jpg", eng::Image::Format::JPEG}};
    for (const Case& c : cases) {
        ASSERT_TRUE(source_.saveToFile(at(c.name))) << c.name;
        eng::Image back;
        ASSERT_TRUE(back.initWithImageFile(at(c.name))) << c.name;
        EXPECT_EQ(back.getFileType(), c.format) << c.name;
        EXPECT_EQ(back.getWidth(), 4);
        EXPECT_EQ(back.getHeight(), 2);
    }
    // Only the saved files remain: no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 6);
}

// PNG stores straight alpha, so saving has to divide by alpha and loading multiplies again, and
// the bytes must come back identical. A stored 20 at alpha 51 is written as 20 × 255 / 51 = 100
// and read back as 100 × 51 / 255 = 20.
TEST_F(ImageWrite, PngRoundTripKeepsPremultipliedPixels) {
    ASSERT_TRUE(source_.saveToFile(at("round.png")));
    eng::Image back;
    ASSERT_TRUE(back.initWithImageFile(at("round.png")));
    EXPECT_TRUE(back.hasAlpha());
    EXPECT_EQ(back.pixels(), source_.pixels());
}

TEST_F(ImageWrite, RgbPngDropsAlpha) {
    // The second argument asks for a file without alpha; the other tests leave it out and keep it.
    ASSERT_TRUE(source_.saveToFile(at("rgb.png"), true));
    eng::Image back;
    ASSERT_TRUE(back.initWithImageFile(at("rgb.png")));
    EXPECT_FALSE(back.hasAlpha());
    // This pixel is fully opaque in the source, so its colour doesn't depend on how transparency
    // is dropped.
    EXPECT_EQ(pixel(back, 1, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(ImageWrite, UnknownExtensionsAndBadPlacesAreRefused) {
    testsupport::LogCapture log;
    // Only the last extension counts, so `a.png.txt` is refused, and a trailing slash leaves no
    // file name to take one from.
    for (const char* name : {"a.bmp", "noextension", "a.png.txt", "dir.png/"}) {
        EXPECT_FALSE(source_.saveToFile(at(name))) << name;
    }
    EXPECT_TRUE(log.contains("extension"));
    EXPECT_FALSE(source_.saveToFile(at("missing-dir/a.png")));
    // Neither the refused names nor the missing directory may leave anything behind, a partly
    // written file included.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
    eng::Image empty;
    EXPECT_FALSE(empty.saveToFile(at("empty.png")));
}

TEST(ImageRaw, RawDataIsPremultipliedOnRequest) {
    const uint8_t straight[] = {255, 0, 0, 128, 10, 20, 30, 255};
    eng::Image image;
    // The final false says the bytes are not premultiplied yet: red becomes 255 × 128 / 255 = 128,
    // while the opaque second pixel stays as it was.
    ASSERT_TRUE(image.initWithRawData(straight, sizeof straight, 2, 1, false));
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{128, 0, 0, 128}));
    EXPECT_EQ(pixel(image, 1, 0), (Rgba{10, 20, 30, 255}));
    // Two pixels need 8 bytes, so a length of 4 is refused instead of being read past its end.
    EXPECT_FALSE(image.initWithRawData(straight, 4, 2, 1, false));
}

}  // namespace
