#pragma once
// Animated PNG of rendered frames: full colour, unlike a GIF, and still a plain PNG (the
// first frame) for viewers that know no animation. The frame count is fixed when the file is
// opened, as the animation control chunk comes before the first frame. Frames are opaque
// RGBA, top row first; the file stores RGB.
#include "tools/themecore/AtomicFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace themecore {

class ApngEncoder {
  public:
    bool open(const std::string& path, int width, int height, int frameCount, std::string& why);
    // The frame stays delayNumerator / delayDenominator seconds.
    bool addFrame(const uint8_t* rgba, int delayNumerator, int delayDenominator, std::string& why);
    // False when fewer frames came than were announced.
    bool finish(std::string& why);

  private:
    bool chunk(const char type[4], const std::vector<uint8_t>& data);

    AtomicFile file_;
    int width_ = 0;
    int height_ = 0;
    int frameCount_ = 0;
    int framesWritten_ = 0;
    uint32_t sequence_ = 0;
    bool ok_ = false;
};

}  // namespace themecore
