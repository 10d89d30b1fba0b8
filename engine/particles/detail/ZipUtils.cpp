/*
 * Recognises gzip and zlib data by its first two bytes and inflates it with zlib into a growing
 * vector. The two checks only look at the header, so inflateMemory can still fail on data they
 * accept. It succeeds only if zlib reports the end of the stream within the limit.
 */
#include "engine/particles/detail/ZipUtils.h"

#include "engine/base/Log.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace eng {

namespace {
constexpr const char* kTag = "ZipUtils";
constexpr std::size_t kFirstChunk = 64u << 10;
constexpr int kAutoDetectWindowBits = 15 + 32;  // zlib or gzip header, detected by zlib
}  // namespace

bool ZipUtils::isGzip(const uint8_t* data, std::size_t size) {
    return data && size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

// The low four bits name the deflate method, the high four the window size, and both bytes read as
// a big-endian number must divide by 31: 0x78 0x9c is 30876 = 31 * 996.
bool ZipUtils::isZlib(const uint8_t* data, std::size_t size) {
    if (!data || size < 2) return false;
    unsigned header = static_cast<unsigned>(data[0]) << 8 | data[1];
    return (data[0] & 0x0f) == Z_DEFLATED && (data[0] >> 4) <= 7 && header % 31 == 0;
}

bool ZipUtils::inflateMemory(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out,
                             std::size_t maxBytes) {
    out.clear();
    if (!data || size == 0 || size > UINT_MAX) {
        ENG_LOG_ERROR(kTag, "no compressed data to inflate");
        return false;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) {
        ENG_LOG_ERROR(kTag, "cannot start inflating");
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);

    // Grow geometrically up to the limit: the stream's own size fields are not trusted.
    out.resize(std::min(maxBytes, kFirstChunk));
    int status = Z_OK;
    std::size_t produced = 0;
    while (true) {
        if (produced == out.size()) {
            // At the limit without a stream end, status is not Z_STREAM_END, so the result is
            // discarded below. A maxBytes of 0 ends here at once.
            if (out.size() >= maxBytes) break;
            out.resize(std::min(maxBytes, out.size() * 2));
        }
        std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        // Set again on each pass, because the resize may have moved the buffer.
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_STREAM_END) break;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // truncated input
        // Z_BUF_ERROR with input left is not fatal: the next pass offers more room.
        if (status != Z_OK && status != Z_BUF_ERROR) break;
    }
    const char* reason = stream.msg ? stream.msg : "stream ends early";
    bool overLimit = produced >= maxBytes;
    if (status != Z_STREAM_END) {
        if (overLimit)
            ENG_LOG_ERROR(kTag, "inflated data exceeds %zu bytes", maxBytes);
        else
            ENG_LOG_ERROR(kTag, "corrupt or truncated compressed data: %s", reason);
    }
    inflateEnd(&stream);

    if (status != Z_STREAM_END) {
        out.clear();
        return false;
    }
    // Cuts off the unused tail: 100 KiB of output sits in a 128 KiB buffer until here.
    out.resize(produced);
    return true;
}

}  // namespace eng
