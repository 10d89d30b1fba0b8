#pragma once
// The part of a frame target whose pixels may differ from the frame before: a few disjoint
// rectangles in target pixels (GL's window coordinates, rows from the bottom), or the whole
// target. Disjoint, so that drawing the frame once per rectangle, scissored, blends every pixel
// once.
#include "engine/render/RenderTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class DamageRegion {
  public:
    // More rectangles cost a pass each; past this many the closest two become one.
    static constexpr std::size_t kMaxRects = 4;

    DamageRegion() = default;
    DamageRegion(int targetWidth, int targetHeight) : bounds_{0, 0, targetWidth, targetHeight} {}
    explicit DamageRegion(const PixelRect& targetBounds) : bounds_(targetBounds) {}

    // Clipped to the target; overlapping rectangles merge into their bounding box.
    void add(const PixelRect& rect);
    void addAll();
    bool isEmpty() const { return !full_ && rects_.empty(); }
    bool isFull() const { return full_; }
    const PixelRect& bounds() const { return bounds_; }
    // The whole target when full.
    std::vector<PixelRect> rects() const;
    int64_t area() const;

  private:
    void mergeOverlapping(PixelRect rect);
    void mergeClosestPair();

    PixelRect bounds_;
    std::vector<PixelRect> rects_;
    bool full_ = false;
};

}  // namespace eng
