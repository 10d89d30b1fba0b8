#pragma once
// Animated GIF of rendered frames: each frame gets its own 256-colour palette, chosen by
// median cut over a 5-bit-per-channel histogram (gradients and glows keep their tones better
// than with one palette for the whole film), and is packed with GIF's variable-width LZW.
// After the first frame, pixels that did not change are left transparent over the frame
// before, which long runs of LZW codes make nearly free. The film loops forever. Frames are
// opaque RGBA, top row first.
#include "tools/themecore/AtomicFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace themecore {

class GifEncoder {
  public:
    static constexpr int kPaletteSize = 256;
    using Palette = std::array<std::array<uint8_t, 3>, kPaletteSize>;

    bool open(const std::string& path, int width, int height, std::string& why);
    // delay: hundredths of a second the frame stays.
    bool addFrame(const uint8_t* rgba, int delayCentiseconds, std::string& why);
    bool finish(std::string& why);

    // Palette of at most 256 colours for the pixels and each pixel's index into it; exposed
    // for tests. Returns the number of colours used.
    static int quantize(const uint8_t* rgba, std::size_t pixelCount, Palette& palette,
                        std::vector<uint8_t>& indices, int maxColours = kPaletteSize);
    // GIF LZW of the indices (8-bit code size), without the sub-block framing.
    static std::vector<uint8_t> compress(const std::vector<uint8_t>& indices);

  private:
    AtomicFile file_;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = false;
    std::vector<uint8_t> previous_;  // the last frame's pixels, to find what changed
};

}  // namespace themecore
