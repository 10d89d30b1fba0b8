#include "engine/render/DamageTracker.h"

#include <cstring>

namespace eng {

namespace {
// The 64-bit multiplier of a well-mixing multiply–xorshift hash.
constexpr uint64_t kMixMultiplier = 0x9E3779B97F4A7C15ull;
constexpr int kMixShift = 32;

uint64_t mixWord(uint64_t digest, uint64_t word) {
    digest = (digest ^ word) * kMixMultiplier;
    return digest ^ (digest >> kMixShift);
}
}  // namespace

uint64_t DamageTracker::mix(uint64_t digest, uint64_t value) {
    return mixWord(digest, value);
}

uint64_t DamageTracker::mix(uint64_t digest, const void* bytes, std::size_t size) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, sizeof word);
        digest = mixWord(digest, word);
    }
    uint64_t tail = size;
    std::memcpy(&tail, data + i, size - i);
    return mixWord(digest, tail ^ (uint64_t(size) << (kMixShift + 24)));
}

void DamageTracker::beginFrame(uint64_t target, const PixelRect& bounds) {
    current_.clear();
    // The two lists take turns: each as roomy as the other, so a frame as large as the last
    // one allocates nothing.
    if (current_.capacity() < previous_.capacity()) current_.reserve(previous_.capacity());
    all_ = false;
    target_ = target;
    bounds_ = bounds;
}

DamageRegion DamageTracker::endFrame() {
    DamageRegion damage;
    const bool comparable = hasPrevious_ && previousTarget_ == target_ && previousBounds_ == bounds_;
    lastCompared_ = comparable;
    if (all_ || !comparable) {
        damage = DamageRegion(bounds_);
        damage.addAll();
    } else {
        damage = compare(previous_, current_, bounds_);
    }
    previous_.swap(current_);
    current_.clear();
    previousTarget_ = target_;
    previousBounds_ = bounds_;
    hasPrevious_ = true;
    return damage;
}

DamageRegion DamageTracker::compare(const std::vector<DrawFootprint>& before,
                                    const std::vector<DrawFootprint>& after, const PixelRect& bounds) {
    DamageRegion damage(bounds);
    // Draws alike at the start and at the end match one for one; what lies between changed.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::size_t beforeEnd = before.size() - suffix, afterEnd = after.size() - suffix;
    if (beforeEnd - prefix == afterEnd - prefix) {
        // As many draws on both sides: the k-th of one stands where the k-th of the other did,
        // so only the pairs that differ damage.
        for (std::size_t i = prefix; i < beforeEnd; ++i) {
            if (before[i] == after[i]) continue;
            damage.add(before[i].bounds);
            damage.add(after[i].bounds);
        }
        return damage;
    }
    for (std::size_t i = prefix; i < beforeEnd; ++i) damage.add(before[i].bounds);
    for (std::size_t i = prefix; i < afterEnd; ++i) damage.add(after[i].bounds);
    return damage;
}

}  // namespace eng
