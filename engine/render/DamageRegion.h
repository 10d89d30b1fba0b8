#pragma once
// The part of a frame target whose pixels may differ from the frame before: a few disjoint
// rectangles in target pixels (GL's window coordinates, rows from the bottom), or the whole
// target. Disjoint, so that drawing the frame once per rectangle, scissored, blends every pixel
// once. Fixed storage: a steady frame allocates nothing for its damage.
#include "engine/render/RenderTypes.h"

#include <array>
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
    bool isEmpty() const { return !full_ && count_ == 0; }
    bool isFull() const { return full_; }
    const PixelRect& bounds() const { return bounds_; }
    // The rectangles, the whole target when full.
    std::size_t rectCount() const { return full_ ? 1 : count_; }
    const PixelRect& rect(std::size_t i) const { return full_ ? bounds_ : rects_[i]; }
    std::vector<PixelRect> rects() const;
    int64_t area() const;

  private:
    void mergeOverlapping(PixelRect rect);
    void mergeClosestPair();

    void erase(std::size_t i);

    PixelRect bounds_;
    // One more than kMaxRects: a rectangle is added before the closest two merge.
    std::array<PixelRect, kMaxRects + 1> rects_{};
    std::size_t count_ = 0;
    bool full_ = false;
};

}  // namespace eng
