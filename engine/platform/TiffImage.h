#pragma once
// TIFF decoding from memory through libtiff, for the pictures particle editors embed in
// definition files: either byte order, uncompressed, LZW or any other scheme libtiff reads,
// RGB or RGBA. The result is an Image like any other decoded picture (RGBA rows from the top,
// premultiplied alpha), held to the same size limits.
#include <cstddef>
#include <cstdint>

namespace eng {

class Image;

class TiffImage {
  public:
    // Whether the bytes start with a TIFF header of either byte order.
    static bool isTiff(const uint8_t* data, std::size_t size);
    // False (a log line, image untouched) for anything that is not a readable TIFF within the limits.
    static bool decode(const uint8_t* data, std::size_t size, Image& image);
    // Plugs the decoder into Image::initWithImageData; safe to call more than once.
    static void registerDecoder();
};

}  // namespace eng
