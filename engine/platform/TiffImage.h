#pragma once
// TIFF decoding from memory through libtiff, for the pictures particle editors embed in
// definition files: either byte order, uncompressed, LZW or any other scheme libtiff reads,
// RGB or RGBA. The result is an Image like any other decoded picture (RGBA rows from the top,
// premultiplied alpha), held to the same size limits. Pixel memory is reserved only for a
// picture that the stored strips or tiles can expand to, and the raster libtiff fills is the
// image's own storage: no copy is made of it.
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
    // The width and height of the first picture, read from its header without decoding; false
    // when there is no readable header. Logs nothing.
    static bool peekSize(const uint8_t* data, std::size_t size, int& width, int& height);
    // Plugs the decoder into Image::initWithImageData; safe to call more than once.
    static void registerDecoder();
};

}  // namespace eng
