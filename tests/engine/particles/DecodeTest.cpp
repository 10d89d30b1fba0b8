// Base64, inflating with a bound, and the embedded pictures of the fixtures (TIFF in both
// byte orders, uncompressed and LZW, and PNG) decoded against the picture they were made from.
#include "engine/base/Dictionary.h"
#include "engine/particles/PropertyList.h"
#include "engine/particles/RandomSource.h"
#include "engine/particles/detail/Base64.h"
#include "engine/particles/detail/ParticleTextureLoader.h"
#include "engine/particles/detail/ZipUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TiffImage.h"
#include "tests/support/Fixtures.h"
#include "tests/support/HostileThemes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// These tests follow a picture embedded in a particle file through its stages: base64 text to
// packed bytes, packed bytes to a picture file, picture file to premultiplied RGBA. Each stage is
// first tested alone with small inputs built here, then the stages are joined on the fixtures and
// compared with a picture computed from the same formula. Failures are checked from both sides:
// the result must be left empty, and for inflating and TIFF decoding the log must also give the
// reason. The last test damages real fixtures with a seeded generator and asks that whatever still
// decodes has a consistent size.
std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Base64, DecodesWithOrWithoutPaddingAndSkipsWhiteSpace) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // Each character carries 6 bits, so two make one byte with 4 bits left over: T is 19 and Q is
    // 16, 010011 010000, whose first eight bits are 0x4D, 'M'. The last case uses the two
    // non-alphanumeric digits, 62 and 63, and gives bytes above 127.
    const Case cases[] = {
        {"", ""},
        {"TQ==", "M"},
        {"TWE=", "Ma"},
        {"TWFu", "Man"},
        {"TQ", "M"},
        {"TWE", "Ma"},
        {"  SGVs\n\tbG8s\r\nIHdv cmxk IQ==\n", "Hello, world!"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(eng::base64Decode(c.text, out)) << c.text;
        EXPECT_EQ(out, bytes(c.expected)) << c.text;
    }
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // A lone character holds 6 bits, too few for a byte, whether it stands alone ("T") or follows
    // a full group ("TWFuT"). The others break the rules on padding (too much, at the start, or
    // followed by more data) or use characters outside the alphabet, one of them above 127 and so
    // negative where char is signed.
    for (const char* text : {"T", "TWFuT", "TQ===", "TQ=x", "TW*u", "TWFu\x80", "=TWF", "TQ==TQ==", "T==="}) {
        // The vector starts filled, so the check for emptiness shows that a refusal clears old
        // contents and not merely that nothing was appended.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(eng::base64Decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

// Packs data in one call for the inflate tests, with either a gzip or a zlib wrapper.
std::vector<uint8_t> compress(const std::vector<uint8_t>& data, bool gzip) {
    z_stream stream{};
    // In zlib's windowBits, 15 asks for a 32 KiB window with a zlib header, and adding 16 switches
    // the wrapper to gzip.
    deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this stream, so the single deflate call with Z_FINISH has
    // room to end the stream; with a smaller buffer it would stop early and leave a truncated one.
    std::vector<uint8_t> out(deflateBound(&stream, data.size()) + 32);
    // zlib only reads its input, but next_in is not a const pointer by default.
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(ZipUtils, InflatesGzipAndZlibWithinTheLimit) {
    std::vector<uint8_t> data(300000);
    // A repeatable pattern that is not constant: it begins 0, 247 (7919 >> 5), 238 (15838 >> 5 =
    // 494, less 256).
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7919) >> 5);
    for (bool gzip : {true, false}) {
        std::vector<uint8_t> packed = compress(data, gzip);
        EXPECT_EQ(eng::ZipUtils::isGzip(packed.data(), packed.size()), gzip);
        EXPECT_EQ(eng::ZipUtils::isZlib(packed.data(), packed.size()), !gzip);
        std::vector<uint8_t> out;
        // The limit equals the true size, so output that exactly fills the limit must still be
        // accepted.
        ASSERT_TRUE(eng::ZipUtils::inflateMemory(packed.data(), packed.size(), out, data.size())) << gzip;
        EXPECT_EQ(out, data);
    }
}

TEST(ZipUtils, StopsAtTheLimitWhateverTheStreamClaims) {
    // 64 MiB of zeros compress to a few KiB: the output limit, not the input, bounds the memory.
    std::vector<uint8_t> zeros(std::size_t{64} << 20);
    std::vector<uint8_t> packed = compress(zeros, true);
    zeros = {};
    // Makes sure the input really is small; otherwise the test would say little about a short
    // stream growing large.
    ASSERT_LT(packed.size(), 200000u);
    testsupport::LogCapture log;
    std::vector<uint8_t> out;
    // The limit is 1 MiB, a 64th of what the stream holds. The stream itself is valid, so the
    // limit alone can be the reason for failing, and the log line has to say so.
    EXPECT_FALSE(eng::ZipUtils::inflateMemory(packed.data(), packed.size(), out, std::size_t{1} << 20));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("exceeds"));
}

TEST(ZipUtils, CorruptAndTruncatedStreamsFail) {
    std::vector<uint8_t> packed = compress(std::vector<uint8_t>(5000, 42), true);
    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    std::vector<uint8_t> corrupt = packed;
    // The fixed part of a gzip header is 10 bytes, so starting at 12 keeps it recognisable as gzip
    // and puts the damage in what follows. XOR with a non-zero value changes every byte it
    // touches.
    for (std::size_t i = 12; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5a;
    for (const auto* input : {&truncated, &corrupt}) {
        // A new capture for each input keeps the message of the first from satisfying the check on
        // the second.
        testsupport::LogCapture log;
        std::vector<uint8_t> out;
        EXPECT_FALSE(eng::ZipUtils::inflateMemory(input->data(), input->size(), out, 1 << 20));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(log.contains("corrupt or truncated"));
    }
    std::vector<uint8_t> out;
    EXPECT_FALSE(eng::ZipUtils::inflateMemory(nullptr, 0, out, 100));
}

// The picture make_fixtures.py draws: straight RGBA, premultiplied here as decoders deliver it.
std::vector<uint8_t> softDot(int size, int step) {
    std::vector<uint8_t> pixels;
    const double half = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre to the picture's centre, scaled so that 1 is the
            // middle of an edge. Corners lie beyond 1, and the max below makes them fully
            // transparent: in a 64-pixel picture (0, 0) gives 31.5·√2 / 32 ≈ 1.39, alpha 0.
            double d = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            double a = std::pow(std::max(0.0, 1.0 - d), 1.5);
            double values[4] = {255, 255 * (1 - 0.5 * x / size), 255.0 * y / size, 255 * a};
            // Channels are rounded to multiples of step, which must be the step the fixture was
            // drawn with. The cap matters at the top: for step 16, 255 / 16 ≈ 15.94 rounds to 16,
            // and 16 · 16 = 256 would wrap to 0 in a byte.
            int q[4];
            // Python's round() rounds halves to even, as nearbyint does by default.
            for (int i = 0; i < 4; ++i)
                q[i] = std::min(255, static_cast<int>(std::nearbyint(values[i] / step)) * step);
            // Adding 127 turns the truncating division into rounding: 150 at alpha 3 gives (450 +
            // 127) / 255 = 2, where plain division would give 1.
            for (int i = 0; i < 3; ++i) pixels.push_back(static_cast<uint8_t>((q[i] * q[3] + 127) / 255));
            pixels.push_back(static_cast<uint8_t>(q[3]));
        }
    }
    return pixels;
}

// One fixture with the two arguments softDot needs to draw it again; size is the side of a square.
struct EmbeddedCase {
    const char* file;
    int size, step;
};

TEST(EmbeddedPicture, FixturesDecodeToThePictureTheyWereMadeFrom) {
    const EmbeddedCase cases[] = {
        {"fire_gravity.plist", 64, 1},         // TIFF little-endian LZW
        {"galaxy_radius.plist", 128, 1},       // TIFF big-endian uncompressed, base64 in lines
        {"smoke_png.plist", 256, 16},          // PNG
        {"large_tiff_be_lzw.plist", 512, 32},  // TIFF big-endian LZW (code widths up to 12 bits)
        {"tiff_le_raw.plist", 256, 16},        // TIFF little-endian uncompressed
    };
    for (const EmbeddedCase& c : cases) {
        eng::Dictionary* d = eng::PropertyList::dictionaryWithContentsOfFile(
            testsupport::fixturePath(std::string("particles/") + c.file));
        ASSERT_NE(d, nullptr) << c.file;
        eng::Image image;
        ASSERT_TRUE(
            eng::ParticleTextureLoader::decodeEmbedded(d->stringForKey("textureImageData"), image, c.file))
            << c.file;
        ASSERT_EQ(image.getWidth(), c.size) << c.file;
        ASSERT_EQ(image.getHeight(), c.size) << c.file;
        EXPECT_TRUE(image.hasPremultipliedAlpha()) << c.file;
        const std::vector<uint8_t> expected = softDot(c.size, c.step);
        // Must stop the test on a mismatch, because the loop below indexes the decoded pixels by
        // the expected length.
        ASSERT_EQ(image.getDataLen(), expected.size());
        int worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(int(image.getData()[i]) - int(expected[i])));
        // A difference of one leaves room for a decoder that rounds the premultiplication another
        // way.
        EXPECT_LE(worst, 1) << c.file;
    }
}

TEST(EmbeddedPicture, TiffAndPngOfOnePictureAgree) {
    eng::Dictionary* d = eng::PropertyList::dictionaryWithContentsOfFile(
        testsupport::fixturePath("particles/fire_gravity.plist"));
    ASSERT_NE(d, nullptr);
    eng::Image tiff, png;
    ASSERT_TRUE(
        eng::ParticleTextureLoader::decodeEmbedded(d->stringForKey("textureImageData"), tiff, "fire"));
    ASSERT_TRUE(png.initWithImageFile(testsupport::fixturePath("particles/soft_dot_64.png")));
    ASSERT_EQ(tiff.getDataLen(), png.getDataLen());
    for (std::size_t i = 0; i < png.getDataLen(); ++i)
        ASSERT_NEAR(tiff.getData()[i], png.getData()[i], 1) << "byte " << i;
}

// A little-endian TIFF header with one IFD holding the given (tag, value) SHORT/LONG entries.
std::vector<uint8_t> tiffHeader(const std::vector<std::pair<uint16_t, uint32_t>>& entries) {
    // The byte order mark, the number 42, and the offset 8 of the first directory, which follows
    // these eight bytes directly.
    std::vector<uint8_t> out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&](uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto put32 = [&](uint32_t v) {
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    put16(static_cast<uint16_t>(entries.size()));
    // Every entry takes 12 bytes with its value stored inline, so nine entries make a file of 8 +
    // 2 + 9 · 12 + 4 = 122 bytes. Offsets of 200 or 5000 in the tests therefore point past the
    // end. Entries are written in the order given; TIFF wants tags ascending.
    for (auto [tag, value] : entries) {
        put16(tag);
        put16(4);  // LONG
        put32(1);
        put32(value);
    }
    // A next-directory offset of zero ends the chain.
    put32(0);
    return out;
}

TEST(TiffImage, RefusesBrokenAndOversizedPicturesCleanly) {
    eng::TiffImage::registerDecoder();
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* log;
    };
    // Tags 256 and 257 are width and height. The huge claim is 10^10 pixels, more than 32 bits can
    // count. In "strips missing" the sizes agree (16 · 16 · 3 = 768), which leaves the strip's
    // offset as the fault.
    const Case cases[] = {
        {"not a TIFF", {'P', 'K', 3, 4, 0, 0}, "not a TIFF"},
        {"header only", {'I', 'I', 42, 0}, "TIFF"},
        {"IFD beyond the end", {'M', 'M', 0, 42, 0x7f, 0xff, 0xff, 0xff}, "TIFF"},
        {"huge size claimed",
         tiffHeader({{256, 100000},
                     {257, 100000},
                     {258, 8},
                     {259, 1},
                     {262, 2},
                     {273, 200},
                     {277, 4},
                     {278, 1},
                     {279, 400000}}),
         "refused"},
        {"strips missing",
         tiffHeader({{256, 16},
                     {257, 16},
                     {258, 8},
                     {259, 1},
                     {262, 2},
                     {273, 5000},
                     {277, 3},
                     {278, 16},
                     {279, 768}}),
         "TIFF"},
        // The raster is allocated before any strip is read: the claim is checked first against
        // what 16 stored bytes can decode to.
        {"8192 x 8192 in 16 bytes",
         tiffHeader({{256, 8192},
                     {257, 8192},
                     {258, 8},
                     {259, 1},
                     {262, 1},
                     {273, 200},
                     {277, 1},
                     {278, 8192},
                     {279, 16}}),
         "TIFF data too short for 8192x8192 pixels"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(eng::TiffImage::decode(c.data.data(), c.data.size(), image)) << c.name;
        EXPECT_TRUE(image.isEmpty()) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name;
    }
}

// Fax coding spends a bit a row whatever the width: a white G4 picture is a few bytes.
TEST(TiffImage, DecodesAGroup4FaxPicture) {
    const std::string tiff = hostile::g4Tiff(64, 32);
    // At one bit a pixel the raw picture would take 64 · 32 / 8 = 256 bytes, so a file under 200
    // shows that the coding really compresses.
    ASSERT_LT(tiff.size(), 200u);
    eng::Image image;
    ASSERT_TRUE(eng::TiffImage::decode(reinterpret_cast<const uint8_t*>(tiff.data()), tiff.size(), image));
    EXPECT_EQ(image.getWidth(), 64);
    EXPECT_EQ(image.getHeight(), 32);
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_TRUE(
        std::all_of(image.pixels().begin(), image.pixels().end(), [](uint8_t v) { return v == 255; }));
}

TEST(TiffImage, PeeksTheSizeWithoutDecoding) {
    // The strip offset points beyond these 122 bytes, so there are no pixels to decode; the peek
    // has to succeed from the directory alone.
    const std::vector<uint8_t> claim = tiffHeader({{256, 8192},
                                                   {257, 4096},
                                                   {258, 8},
                                                   {259, 1},
                                                   {262, 1},
                                                   {273, 200},
                                                   {277, 1},
                                                   {278, 4096},
                                                   {279, 16}});
    int width = 0, height = 0;
    EXPECT_TRUE(eng::TiffImage::peekSize(claim.data(), claim.size(), width, height));
    EXPECT_EQ(width, 8192);
    EXPECT_EQ(height, 4096);
    const std::vector<uint8_t> huge = tiffHeader({{256, 100000}, {257, 16}, {258, 8}, {277, 1}});
    // Capturing starts before both refused peeks, so the count at the end covers the oversized
    // claim as well as the foreign file.
    testsupport::LogCapture log;
    EXPECT_FALSE(eng::TiffImage::peekSize(huge.data(), huge.size(), width, height));
    const uint8_t notTiff[] = {'P', 'K', 3, 4};
    EXPECT_FALSE(eng::TiffImage::peekSize(notTiff, sizeof notTiff, width, height));
    EXPECT_EQ(log.lines().size(), 0u) << "a peek logs nothing";
}

TEST(EmbeddedPicture, MutatedStreamsAndPicturesNeverCrash) {
    eng::TiffImage::registerDecoder();
    // A fixed seed repeats the same mutants on each run, so a failure can be reproduced. The files
    // share the generator: reordering them, or changing how many numbers a round draws, changes
    // the later mutants.
    eng::RandomSource random(4242);
    testsupport::LogCapture quiet;
    for (const char* file : {"fire_gravity.plist", "galaxy_radius.plist", "smoke_png.plist"}) {
        eng::Dictionary* d = eng::PropertyList::dictionaryWithContentsOfFile(
            testsupport::fixturePath(std::string("particles/") + file));
        ASSERT_NE(d, nullptr);
        std::vector<uint8_t> packed, picture;
        // The first two stages are run by hand to get both forms, since damage to the packed
        // stream mostly tests inflating, while damage to the picture reaches the image decoder
        // directly.
        ASSERT_TRUE(eng::base64Decode(d->stringForKey("textureImageData"), packed));
        ASSERT_TRUE(eng::ZipUtils::inflateMemory(packed.data(), packed.size(), picture, 1 << 24));
        int decoded = 0;
        for (int i = 0; i < 200; ++i) {
            // The compressed stream and the picture itself, each with a few bytes changed or cut short.
            for (std::vector<uint8_t>* original : {&packed, &picture}) {
                std::vector<uint8_t> mutant = *original;
                const int flips = 1 + static_cast<int>(random.nextUint() % 6);
                for (int f = 0; f < flips; ++f) {
                    // Headers and tables sit in the first bytes: hit them more often.
                    std::size_t span =
                        random.nextUint() % 2 ? std::min<std::size_t>(mutant.size(), 256) : mutant.size();
                    mutant[random.nextUint() % span] = static_cast<uint8_t>(random.nextUint());
                }
                // Every seventh round also cuts the mutant, to any length from 0 to one less than
                // its size, so empty input occurs too.
                if (i % 7 == 0) mutant.resize(random.nextUint() % mutant.size());
                std::vector<uint8_t> bytes = mutant;
                if (original == &packed) {
                    std::vector<uint8_t> inflated;
                    // A packed mutant that no longer inflates is a proper refusal, and there is no
                    // picture to go on with.
                    if (!eng::ZipUtils::inflateMemory(mutant.data(), mutant.size(), inflated, 1 << 24))
                        continue;
                    bytes = std::move(inflated);
                }
                eng::Image image;
                if (image.initWithImageData(bytes.data(), bytes.size())) {
                    ++decoded;
                    // Widening before multiplying keeps the product out of int; a decoded image
                    // must hold exactly four bytes a pixel.
                    EXPECT_EQ(image.getDataLen(), std::size_t(image.getWidth()) * image.getHeight() * 4);
                }
            }
        }
        // TIFF has no checksums, so damaged pixel data still decodes; PNG refuses every damaged chunk.
        if (eng::TiffImage::isTiff(picture.data(), picture.size())) {
            EXPECT_GT(decoded, 0) << file << ": some mutants still decode";
        }
    }
}

}  // namespace
