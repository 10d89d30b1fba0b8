#pragma once
// Colour ramps and smooth noise for the theme pictures. The noise hashes lattice points with
// integer arithmetic (no generator state), so every picture comes out the same on every
// machine and in every run: a test compares the committed pictures with what is drawn now.
#include "tools/assets/Canvas.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace assets {

Rgba hex(uint32_t rgb, float alpha = 1);
Rgba withAlpha(Rgba colour, float alpha);
// Colour times factor (the alpha is kept): shades and highlights of one colour.
Rgba shade(Rgba colour, float factor);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// A colour ramp: stops at increasing positions; between two stops the colour eases smoothly,
// before the first and after the last it is held.
struct Ramp {
    struct Stop {
        float at;
        Rgba colour;
    };
    std::vector<Stop> stops;
    Ramp(std::initializer_list<Stop> list) : stops(list) {}
    Rgba at(float t) const;
};

// A number in [0, 1) for the index: the same for the same index and seed, unrelated otherwise
// (where the stars, bubbles and leaves of a picture go).
float scatter(uint32_t index, uint32_t seed);

// Value noise in [0, 1], smooth (quintic easing between lattice points one unit apart).
float noise(float x, uint32_t seed);
float noise(float x, float y, uint32_t seed);
// Octaves of noise, each twice the frequency and half the weight of the one before, in [0, 1].
float fractal(float x, int octaves, uint32_t seed);
float fractal(float x, float y, int octaves, uint32_t seed);

// The region below a curve y = ridge(x) (y down), as a distance function: the slope is taken
// into account so that steep flanks stay anti-aliased over one pixel.
template <typename Ridge>
Sdf below(Ridge ridge) {
    return [ridge](float x, float y) {
        constexpr float kStep = 0.5f;
        const float slope = (ridge(x + kStep) - ridge(x - kStep)) / (2 * kStep);
        return (ridge(x) - y) / std::sqrt(1 + slope * slope);
    };
}

}  // namespace assets
