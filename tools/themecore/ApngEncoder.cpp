/*
 * Writes an animated PNG chunk by chunk through an AtomicFile, so the picture appears under its
 * name only when finish() commits it. open() writes the signature, the header and the frame count;
 * addFrame() then drops alpha, filters and deflates one full-size frame per call; finish() adds
 * the end chunk. ok_ links the calls: addFrame() and finish() refuse to work while it is false,
 * and a failed frame clears it.
 */
#include "tools/themecore/ApngEncoder.h"

#include <zlib.h>
#include <algorithm>
#include <cstdlib>

namespace themecore {

namespace {

constexpr int kCompression = 6;
constexpr uint8_t kFilterSub = 1;

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Rows filtered with "sub" (each byte minus the one a pixel to its left), then deflated.
bool deflateFrame(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    // Three colour bytes per pixel plus the filter byte that starts each PNG row: a width of 1080
    // gives 3241 bytes.
    const std::size_t stride = static_cast<std::size_t>(width) * 3 + 1;
    std::vector<uint8_t> raw(stride * height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = raw.data() + stride * y;
        row[0] = kFilterSub;
        const uint8_t* source = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // The first pixel has no left neighbour, which counts as 0. The difference wraps
                // modulo 256, so 10 after 250 is stored as 16 and the decoder's addition wraps
                // back to 10.
                const uint8_t left = x ? source[(x - 1) * 4 + c] : 0;
                row[1 + x * 3 + c] = static_cast<uint8_t>(source[x * 4 + c] - left);
            }
        }
    }
    // compressBound() is the worst case, so compress2() has room enough. It sets size to the real
    // length, and the second resize cuts the buffer to it.
    uLongf size = compressBound(raw.size());
    out.resize(size);
    if (compress2(out.data(), &size, raw.data(), raw.size(), kCompression) != Z_OK) return false;
    out.resize(size);
    return true;
}

}  // namespace

bool ApngEncoder::chunk(const char type[4], const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    bytes.reserve(data.size() + 12);
    put32(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length field, hence the start at byte 4.
    const uLong crc = crc32(crc32(0, nullptr, 0), bytes.data() + 4, static_cast<uInt>(data.size() + 4));
    put32(bytes, static_cast<uint32_t>(crc));
    return file_.write(bytes.data(), bytes.size());
}

bool ApngEncoder::open(const std::string& path, int width, int height, int frameCount, std::string& why) {
    width_ = width;
    height_ = height;
    frameCount_ = frameCount;
    framesWritten_ = 0;
    sequence_ = 0;
    if (width < 1 || height < 1 || frameCount < 1) {
        why = "nothing to write";
        return false;
    }
    if (!file_.open(path, why)) return false;
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace
    std::vector<uint8_t> control;
    put32(control, static_cast<uint32_t>(frameCount));
    put32(control, 0);  // play forever
    ok_ = file_.write(signature, sizeof signature) && chunk("IHDR", header) && chunk("acTL", control);
    if (!ok_) why = "cannot write the file";
    return ok_;
}

bool ApngEncoder::addFrame(const uint8_t* rgba, int delayNumerator, int delayDenominator, std::string& why) {
    if (!ok_ || framesWritten_ >= frameCount_) {
        why = ok_ ? "more frames than announced" : "the file is not open";
        return false;
    }
    std::vector<uint8_t> control;
    // fcTL and fdAT chunks share one counter and must be numbered in file order. Three frames give
    // fcTL 0, fcTL 1, fdAT 2, fcTL 3, fdAT 4.
    put32(control, sequence_++);
    put32(control, static_cast<uint32_t>(width_));
    put32(control, static_cast<uint32_t>(height_));
    put32(control, 0);
    put32(control, 0);
    put16(control, static_cast<uint32_t>(std::clamp(delayNumerator, 0, 65535)));
    put16(control, static_cast<uint32_t>(std::clamp(delayDenominator, 1, 65535)));
    control.push_back(0);  // dispose: none
    control.push_back(0);  // blend: source
    std::vector<uint8_t> data;
    if (!deflateFrame(rgba, width_, height_, data)) {
        why = "cannot compress the frame";
        ok_ = false;
        return false;
    }
    // The first frame goes into IDAT, which has no sequence number; later ones hold the same kind
    // of data behind a 4-byte number.
    if (framesWritten_ == 0) {
        ok_ = chunk("fcTL", control) && chunk("IDAT", data);
    } else {
        std::vector<uint8_t> frameData;
        frameData.reserve(data.size() + 4);
        put32(frameData, sequence_++);
        frameData.insert(frameData.end(), data.begin(), data.end());
        ok_ = chunk("fcTL", control) && chunk("fdAT", frameData);
    }
    ++framesWritten_;
    if (!ok_) why = "cannot write the file";
    return ok_;
}

bool ApngEncoder::finish(std::string& why) {
    // The frame count is already in the file, so a shortfall cannot be mended and nothing is
    // committed.
    if (!ok_ || framesWritten_ != frameCount_) {
        why = ok_ ? "fewer frames than announced" : "cannot write the file";
        return false;
    }
    // Cleared before the last writes, so a further addFrame() or finish() is refused whatever
    // their outcome.
    ok_ = false;
    if (!chunk("IEND", {})) {
        why = "cannot write the file";
        return false;
    }
    return file_.commit(why);
}

}  // namespace themecore
