/*
 * Produces repeatable 32-bit random numbers with a PCG generator: a 64-bit linear congruential
 * state whose old value is scrambled into each output.
 */
#include "engine/particles/RandomSource.h"

namespace eng {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void RandomSource::seed(uint64_t value) {
    state_ = 0;
    nextUint();
    state_ += value;
    nextUint();
}

uint32_t RandomSource::nextUint() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the state's top five bits. The mask turns a shift of 32, undefined for
    // rotation 0, into 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint64_t RandomSource::nextDefaultSeed() {
    // Render thread only, like every particle system.
    static RandomSource seeds(kDefaultSeed);
    return (static_cast<uint64_t>(seeds.nextUint()) << 32) | seeds.nextUint();
}

}  // namespace eng
