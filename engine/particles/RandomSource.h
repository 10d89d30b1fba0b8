#pragma once
// A small, fast and fully deterministic random source (PCG32). Each particle system owns
// one, so a seeded system produces the same particles on every machine and every run; tests
// and render references depend on that. Not for anything security related.
#include <cstdint>

namespace eng {

class RandomSource {
  public:
    explicit RandomSource(uint64_t value = kDefaultSeed) { seed(value); }

    void seed(uint64_t value);
    uint32_t nextUint();
    // Uniform in [0, 1).
    float nextFloat() { return static_cast<float>(nextUint() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1): the spread factor applied to every "± variance" setting.
    float minus1To1() { return nextFloat() * 2.0f - 1.0f; }

    // Seeds for systems that are not seeded explicitly: distinct per system, yet the same
    // sequence in every run of the process.
    static uint64_t nextDefaultSeed();

    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

  private:
    uint64_t state_ = 0;
};

}  // namespace eng
