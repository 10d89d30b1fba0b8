/*
 * Turns positions into colours and repeatable pseudo-random values. Noise finds the lattice cell
 * around a point, hashes its four corners with the seed and blends them by eased fractions; the
 * fractal sum layers that noise at doubling frequencies. Nothing is kept between calls, so their
 * order does not affect the results.
 */
#include "tools/assets/Shading.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// A well-mixed 32-bit hash of a lattice point (the finaliser of a common 32-bit hash).
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float lattice(int x, int y, uint32_t seed) {
    // Keeping the top 24 bits makes the float conversion exact, so the largest result is 1 - 2^-24
    // and never rounds up to 1.
    return static_cast<float>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) >> 8) /
           static_cast<float>(1u << 24);
}

float ease(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

Rgba hex(uint32_t rgb, float alpha) {
    return Rgba{static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
                static_cast<float>(rgb & 255) / 255.0f, alpha};
}

Rgba withAlpha(Rgba colour, float alpha) {
    colour.a = alpha;
    return colour;
}

Rgba shade(Rgba colour, float factor) {
    return Rgba{clamp01(colour.r * factor), clamp01(colour.g * factor), clamp01(colour.b * factor), colour.a};
}

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Rgba Ramp::at(float t) const {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // Here t is already above the previous stop, so the span is positive and smoothstep cannot
        // divide by zero; between stops 0.18 and 0.45, t = 0.315 mixes halfway.
        if (t <= stops[i].at) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            return mix(a.colour, b.colour, smoothstep(a.at, b.at, t));
        }
    }
    return stops.back().colour;
}

float scatter(uint32_t index, uint32_t seed) {
    return static_cast<float>(hash(index, index ^ 0x5bd1e995u, seed) >> 8) / static_cast<float>(1u << 24);
}

float noise(float x, uint32_t seed) {
    return noise(x, 0.5f, seed);
}

float noise(float x, float y, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = ease(x - static_cast<float>(ix)), fy = ease(y - static_cast<float>(iy));
    const float top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * fx;
    const float bottom =
        lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

float fractal(float x, int octaves, uint32_t seed) {
    // The octaves scale this fixed row too: y is 0.5, then 1, then 2.
    return fractal(x, 0.5f, octaves, seed);
}

float fractal(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * noise(x * frequency, y * frequency, seed + static_cast<uint32_t>(i) * 7919u);
        total += weight;
        weight *= 0.5f;
        frequency *= 2;
    }
    // Dividing by the summed weights keeps the range: three octaves total 1.75. At least one
    // octave is required, since none would give 0/0.
    return sum / total;
}

}  // namespace assets
