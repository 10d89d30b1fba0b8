#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {
// Past this share of the target, one unscissored pass costs less than the scissored ones.
constexpr int64_t kFullNumerator = 3, kFullDenominator = 4;
}  // namespace

void DamageRegion::add(const PixelRect& rect) {
    if (full_) return;
    const PixelRect clipped = rect.intersection(bounds_);
    if (clipped.isEmpty()) return;
    mergeOverlapping(clipped);
    while (count_ > kMaxRects) mergeClosestPair();
    if (area() * kFullDenominator >= bounds_.area() * kFullNumerator) addAll();
}

void DamageRegion::addAll() {
    full_ = true;
    count_ = 0;
}

void DamageRegion::erase(std::size_t i) {
    for (std::size_t k = i + 1; k < count_; ++k) rects_[k - 1] = rects_[k];
    --count_;
}

void DamageRegion::mergeOverlapping(PixelRect rect) {
    // A merged box may reach rectangles neither part touched: start over until none overlaps.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < count_; ++i) {
            if (!rects_[i].intersects(rect)) continue;
            rect = rect.united(rects_[i]);
            erase(i);
            merged = true;
            break;
        }
    }
    rects_[count_++] = rect;
}

void DamageRegion::mergeClosestPair() {
    // The pair whose box adds the least area beyond its two parts.
    std::size_t best = 0, bestOther = 1;
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < count_; ++i) {
        for (std::size_t j = i + 1; j < count_; ++j) {
            const int64_t growth = rects_[i].united(rects_[j]).area() - rects_[i].area() - rects_[j].area();
            if (growth < bestGrowth) {
                bestGrowth = growth;
                best = i;
                bestOther = j;
            }
        }
    }
    const PixelRect merged = rects_[best].united(rects_[bestOther]);
    erase(bestOther);
    erase(best);
    mergeOverlapping(merged);
}

std::vector<PixelRect> DamageRegion::rects() const {
    std::vector<PixelRect> result;
    for (std::size_t i = 0; i < rectCount(); ++i) result.push_back(rect(i));
    return result;
}

int64_t DamageRegion::area() const {
    if (full_) return bounds_.area();
    int64_t total = 0;
    for (std::size_t i = 0; i < count_; ++i) total += rects_[i].area();
    return total;
}

}  // namespace eng
