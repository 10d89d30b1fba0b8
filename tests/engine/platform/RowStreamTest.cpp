#include "engine/platform/RowStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using eng::RowStream;

constexpr int kWidth = 64;
// Several bands of RowStream::kBandBytes.
constexpr int kHeight = 1024;
// Half-transparent grey: premultiplied once it is 100, twice 50.
constexpr uint8_t kGrey = 200, kAlpha = 128, kOnce = 100;
constexpr int kBandRows = int(RowStream::kBandBytes / (kWidth * 4));
static_assert(kHeight / 3 >= kBandRows, "the decoder holds after a third only once a band is out");

struct Handed {
    int firstRow, rowCount;
};

// A decoder on its own thread writing kHeight rows into the stream's storage and publishing
// each; it can stop after some rows until the reader has seen its first band, or fail there.
class Decoder {
  public:
    enum class Reader { BeforeBegin, AfterAThird, AfterTheEnd };

    Decoder(RowStream& stream, bool premultiply, int failAfterRows)
        : stream_(stream), premultiply_(premultiply), failAfterRows_(failAfterRows) {}

    void run(bool holdAfterAThird) {
        thread_ = std::thread([this, holdAfterAThird] {
            std::vector<uint8_t>& pixels = stream_.storage();
            pixels.assign(std::size_t(kWidth) * kHeight * 4, 0);
            stream_.begin(pixels.data(), kWidth, kHeight, premultiply_);
            for (int y = 0; y < kHeight; ++y) {
                if (y == failAfterRows_) {
                    stream_.end(false);
                    return;
                }
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* p = pixels.data() + (std::size_t(y) * kWidth + x) * 4;
                    p[0] = p[1] = p[2] = kGrey;
                    p[3] = kAlpha;
                }
                stream_.publish(y + 1);
                if (holdAfterAThird && y + 1 == kHeight / 3) {
                    aThirdPublished_ = true;
                    while (!readerSawRows_) std::this_thread::yield();
                }
            }
            stream_.end(true);
        });
    }
    void join() { thread_.join(); }
    std::atomic<bool> aThirdPublished_{false};
    std::atomic<bool> readerSawRows_{false};

  private:
    RowStream& stream_;
    bool premultiply_;
    int failAfterRows_;
    std::thread thread_;
};

// Every row reaches the reader once, in order, premultiplied exactly once, whenever the reader
// comes: from the start (it premultiplies every band), in the middle (the decoder did the
// top, the reader the rest) or after the end (the decoder did all).
TEST(RowStreamTest, ReaderGetsEveryRowOncePremultipliedOnce) {
    struct Case {
        const char* name;
        Decoder::Reader reader;
        bool premultiply;
    };
    for (const Case c :
         {Case{"reader from the start", Decoder::Reader::BeforeBegin, true},
          Case{"reader in the middle", Decoder::Reader::AfterAThird, true},
          Case{"reader after the end", Decoder::Reader::AfterTheEnd, true},
          Case{"rows without alpha are left as they are", Decoder::Reader::AfterAThird, false}}) {
        SCOPED_TRACE(c.name);
        RowStream stream;
        Decoder decoder(stream, c.premultiply, -1);
        std::vector<Handed> handed;
        std::vector<uint8_t> seen(std::size_t(kWidth) * kHeight * 4, 0);
        const RowStream::Band band = [&](const uint8_t* rows, int width, int firstRow, int rowCount) {
            EXPECT_EQ(width, kWidth);
            handed.push_back({firstRow, rowCount});
            std::copy(rows, rows + std::size_t(rowCount) * width * 4,
                      seen.begin() + std::size_t(firstRow) * width * 4);
            decoder.readerSawRows_ = true;
        };
        bool ended = false;
        switch (c.reader) {
            case Decoder::Reader::BeforeBegin: {
                std::thread reader([&] { ended = stream.read(band); });
                decoder.run(false);
                reader.join();
                break;
            }
            case Decoder::Reader::AfterAThird:
                decoder.run(true);
                while (!decoder.aThirdPublished_) std::this_thread::yield();
                ended = stream.read(band);
                break;
            case Decoder::Reader::AfterTheEnd:
                decoder.run(false);
                decoder.join();
                ended = stream.read(band);
                break;
        }
        if (c.reader != Decoder::Reader::AfterTheEnd) decoder.join();
        EXPECT_TRUE(ended);
        ASSERT_FALSE(handed.empty());
        int next = 0;
        for (const Handed& h : handed) {
            EXPECT_EQ(h.firstRow, next);
            EXPECT_GT(h.rowCount, 0);
            next = h.firstRow + h.rowCount;
        }
        EXPECT_EQ(next, kHeight);
        if (c.reader == Decoder::Reader::AfterTheEnd) {
            EXPECT_EQ(handed.size(), 1u);
        }
        const uint8_t grey = c.premultiply ? kOnce : kGrey;
        for (const std::vector<uint8_t>* pixels : {&seen, &stream.storage()}) {
            bool allOnce = true;
            for (std::size_t i = 0; i < pixels->size(); i += 4)
                allOnce = allOnce && (*pixels)[i] == grey && (*pixels)[i + 3] == kAlpha;
            EXPECT_TRUE(allOnce);
        }
    }
}

// A decode that fails hands over the rows it had published and then says it failed; one that
// fails before its first row hands over nothing.
TEST(RowStreamTest, AFailedDecodeEndsTheReadWithFalse) {
    struct Case {
        const char* name;
        int failAfterRows;
    };
    for (const Case c : {Case{"after two thirds", 2 * kHeight / 3}, Case{"before the first row", 0}}) {
        SCOPED_TRACE(c.name);
        RowStream stream;
        Decoder decoder(stream, true, c.failAfterRows);
        int rowsHanded = 0;
        decoder.run(false);
        const bool ended = stream.read([&](const uint8_t*, int, int firstRow, int rowCount) {
            EXPECT_EQ(firstRow, rowsHanded);
            rowsHanded += rowCount;
        });
        decoder.join();
        EXPECT_FALSE(ended);
        // Whole bands only: at most a band short of the rows written.
        EXPECT_LE(rowsHanded, c.failAfterRows);
        EXPECT_GT(rowsHanded, c.failAfterRows - kBandRows);
    }
}

TEST(RowStreamTest, ADecodeThatNeverBeganEndsTheReadWithFalse) {
    RowStream stream;
    stream.end(false);
    int bands = 0;
    EXPECT_FALSE(stream.read([&](const uint8_t*, int, int, int) { ++bands; }));
    EXPECT_EQ(bands, 0);
}

}  // namespace
