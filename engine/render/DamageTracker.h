#pragma once
// Finds what changed between two frames drawn into the same target from what each frame drew:
// every draw leaves a footprint, a digest of everything that decides its pixels (vertices,
// texture and its content, program, blending, transform) and the target pixels it may touch.
// A pixel outside the footprints that differ between the two frames gets the same draws in
// the same order, so it keeps its value: the damage is the union of those footprints, before
// and after. Draws that cannot be bounded mark the whole target.
#include "engine/render/DamageRegion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct DrawFootprint {
    uint64_t digest = 0;
    PixelRect bounds;
    bool operator==(const DrawFootprint&) const = default;
};

class DamageTracker {
  public:
    // A frame into the target `target` (any value naming it and its content) begins; bounds are
    // its pixels. Another target or size than the frame before's, or a target whose pixels were
    // lost, damages all of it.
    void beginFrame(uint64_t target, const PixelRect& bounds);
    void beginFrame(uint64_t target, int width, int height) {
        beginFrame(target, PixelRect{0, 0, width, height});
    }
    bool isFrameWhole() const { return all_; }
    void addDraw(const DrawFootprint& footprint) { current_.push_back(footprint); }
    // Something drawn that cannot be bounded, or the target's pixels are not the frame before's.
    void markAll() { all_ = true; }
    // The damage of the frame begun, which becomes the one the next frame is compared with.
    DamageRegion endFrame();
    // The target's pixels are gone (a lost surface): the next frame is drawn whole.
    void forget() { hasPrevious_ = false; }
    // Whether the last frame ended was compared with the one before (not whole for want of one).
    bool wasLastFrameCompared() const { return lastCompared_; }

    static DamageRegion compare(const std::vector<DrawFootprint>& before,
                                const std::vector<DrawFootprint>& after, const PixelRect& bounds);
    static DamageRegion compare(const std::vector<DrawFootprint>& before,
                                const std::vector<DrawFootprint>& after, int width, int height) {
        return compare(before, after, PixelRect{0, 0, width, height});
    }

    // Digest helpers: a 64-bit mix of bytes or values into a running digest.
    static uint64_t mix(uint64_t digest, const void* bytes, std::size_t size);
    static uint64_t mix(uint64_t digest, uint64_t value);

  private:
    std::vector<DrawFootprint> previous_, current_;
    uint64_t previousTarget_ = 0, target_ = 0;
    PixelRect previousBounds_, bounds_;
    bool hasPrevious_ = false;
    bool all_ = false;
    bool lastCompared_ = false;
};

}  // namespace eng
