#pragma once
// The rows of a picture a decode worker is decoding, handed to one reader on another thread as
// they become final. A theme build that ends waiting for a large picture uploads its top while
// the worker still decodes the bottom, instead of uploading it all after the decode; and the
// reader, idle otherwise, premultiplies the rows the worker has not reached yet, which the
// worker then skips.
//
// The decoder writes into one buffer it never moves, top-down, and publishes rows in bands.
// Until a reader attaches, the decoder premultiplies each band before publishing it; from then
// on the reader premultiplies what it is handed. Every row is premultiplied exactly once, and
// by the time read() returns the whole buffer is. Interlaced pictures and those the decoder
// finishes in a last pass over every pixel publish all their rows at the end.
//
// The reader polls, sleeping between looks, so that the decoder never makes a system call on
// its behalf.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class RowStream {
  public:
    // Rows of a band: tightly packed RGBA rows of width pixels, firstRow counted from the top.
    using Band = std::function<void(const uint8_t* rows, int width, int firstRow, int rowCount)>;
    // A band is at least this many bytes of pixels (at least one row).
    static constexpr std::size_t kBandBytes = std::size_t{32} << 10;
    // How often a reader looks for new rows while the decode is far from its end.
    static constexpr std::chrono::microseconds kPollInterval{50};

    RowStream() = default;
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // --- Decoding thread -------------------------------------------------------------------
    // The pixel buffer, owned here while the decode runs so that a reader may still read
    // published rows after a failed decode has dropped everything else.
    std::vector<uint8_t>& storage() { return storage_; }
    // Rows come into pixels (width × height RGBA, in storage()); premultiply when they have alpha.
    void begin(uint8_t* pixels, int width, int height, bool premultiply);
    // Rows [0, rows) are final; a decoder calls this after each row, and a band is handed on
    // when it is full or the picture is done.
    void publish(int rows);
    // The decode is over, every row published (ok) or not. Called exactly once, also when the
    // decode failed before begin().
    void end(bool ok);

    // --- Reader (one at most) --------------------------------------------------------------
    // Hands each new run of published rows to band, premultiplied, in order, until the decode
    // ends; true when it ended well with every row handed over. Rows handed over from a decode
    // that then fails are not to be used.
    bool read(const Band& band);

  private:
    // One word for what the reader needs to see at once: rows published, how many of them the
    // decoder premultiplied, and the flags.
    static constexpr uint64_t kRowsMask = 0xFFFFFFull;
    static constexpr int kPremultipliedShift = 24;
    static constexpr uint64_t kBegun = 1ull << 61;
    static constexpr uint64_t kEnded = 1ull << 62;
    static constexpr uint64_t kFailed = 1ull << 63;
    static int rowsOf(uint64_t progress) { return int(progress & kRowsMask); }
    static int premultipliedOf(uint64_t progress) {
        return int((progress >> kPremultipliedShift) & kRowsMask);
    }

    std::vector<uint8_t> storage_;
    // Written by begin() before the kBegun flag is published, read by the reader after it.
    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, bandRows_ = 1;
    bool premultiply_ = false;
    std::atomic<uint64_t> progress_{0};
    std::atomic<bool> reading_{false};
};

}  // namespace eng
