/*
 * Hands a picture's rows from the decoding thread to a reader while decoding continues. begin sets
 * the plain fields, publish raises the row count and end closes the stream, all through one atomic
 * word that read polls, passing new rows to its callback.
 */
#include "engine/platform/RowStream.h"

#include "engine/platform/Image.h"

#include <algorithm>
#include <thread>

namespace eng {

void RowStream::begin(uint8_t* pixels, int width, int height, bool premultiply) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    premultiply_ = premultiply;
    const std::size_t rowBytes = std::size_t(std::max(width, 1)) * 4;
    // At least one row, even when a single row exceeds kBandBytes, and at most the whole picture.
    bandRows_ = int(std::clamp<std::size_t>(kBandBytes / rowBytes, 1, std::size_t(std::max(height, 1))));
    progress_.store(kBegun);
}

void RowStream::publish(int rows) {
    // Only this thread writes the word.
    const uint64_t progress = progress_.load(std::memory_order_relaxed);
    const int published = rowsOf(progress);
    rows = std::min(rows, height_);
    // With bandRows_ 16 and 32 rows published, 40 waits and 48 goes out; the last row always does.
    if (rows <= published || (rows - published < bandRows_ && rows < height_)) return;
    int premultiplied = premultipliedOf(progress);
    // The decoder premultiplies until it sees a reader, and never after: each row is done by
    // one of them, as the reader premultiplies only rows at or past the count published here.
    if (premultiplied == published && !reading_.load()) {
        if (premultiply_)
            Image::premultiplyAlpha(pixels_ + std::size_t(published) * width_ * 4,
                                    std::size_t(rows - published) * width_);
        premultiplied = rows;
    }
    // This overwrites the whole word, so a publish after end would erase the ended flag.
    progress_.store(kBegun | uint64_t(rows) | (uint64_t(premultiplied) << kPremultipliedShift));
}

void RowStream::end(bool ok) {
    progress_.fetch_or(ok ? kEnded : kEnded | kFailed);
}

bool RowStream::read(const Band& band) {
    reading_.store(true);
    int delivered = 0;
    for (;;) {
        const uint64_t progress = progress_.load();
        const bool begun = (progress & kBegun) != 0;
        if (begun && rowsOf(progress) > delivered) {
            const int published = rowsOf(progress);
            // With 32 of 48 rows premultiplied and none delivered, only rows 32 to 47 are
            // multiplied here, but all 48 are delivered.
            const int from = std::max(premultipliedOf(progress), delivered);
            if (premultiply_ && from < published)
                Image::premultiplyAlpha(pixels_ + std::size_t(from) * width_ * 4,
                                        std::size_t(published - from) * width_);
            band(pixels_ + std::size_t(delivered) * width_ * 4, width_, delivered, published - delivered);
            delivered = published;
            continue;
        }
        // Tested only once no rows are waiting, so rows published just before end still arrive.
        if (progress & kEnded) return !(progress & kFailed) && begun && delivered == height_;
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace eng
