#pragma once
// Inflating gzip or zlib streams held in memory (pictures embedded in particle definition
// files). The output is bounded by the caller's limit, never by a size the stream claims.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ZipUtils {
  public:
    // Whether the bytes start like a gzip member or a zlib stream.
    static bool isGzip(const uint8_t* data, std::size_t size);
    static bool isZlib(const uint8_t* data, std::size_t size);

    // Inflates one gzip member or zlib stream (detected from its header) into out. False (out
    // empty, a log line) for a corrupt or truncated stream or output beyond maxBytes.
    static bool inflateMemory(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out,
                              std::size_t maxBytes);
};

}  // namespace eng
