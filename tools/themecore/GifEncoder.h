#pragma once
// Animated GIF of rendered frames. Each frame gets its own palette of up to 256 colours: a frame
// with no more colours than that (the transparent entry counted) is written with exactly its
// colours; a richer one gets a median cut of its colours, each entry the mean of the colours it
// stands for, and on request error diffusion (Floyd-Steinberg) instead of flat bands. Frames
// are packed with GIF's variable-width LZW. After the first frame, pixels that did not change
// are left transparent over the frame before, which long runs of LZW codes make nearly free.
// The film loops forever. Frames are opaque RGBA, top row first.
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
    // Error diffusion for frames with more colours than a palette holds (off by default).
    void setDither(bool dither) { dither_ = dither; }
    // delay: hundredths of a second the frame stays.
    bool addFrame(const uint8_t* rgba, int delayCentiseconds, std::string& why);
    bool finish(std::string& why);

    // Palette of at most maxColours for the pixels and each pixel's index into it: exactly their
    // colours when they are that few, else a median cut of them. Only the pixels the mask marks
    // (one byte a pixel, 0: not written; none: all) count and get an index. A ditherWidth (the
    // pixels are rows that wide) spreads what each cut pixel loses to its neighbours still to
    // come. Returns the number of palette entries used.
    static int quantize(const uint8_t* rgba, std::size_t pixelCount, Palette& palette,
                        std::vector<uint8_t>& indices, int maxColours = kPaletteSize,
                        const std::vector<uint8_t>* mask = nullptr, int ditherWidth = 0);
    // GIF LZW of the indices (8-bit code size), without the sub-block framing.
    static std::vector<uint8_t> compress(const std::vector<uint8_t>& indices);

  private:
    AtomicFile file_;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = false;
    bool dither_ = false;
    std::vector<uint8_t> previous_;  // the last frame's pixels, to find what changed
};

}  // namespace themecore
