/*
 * Plain colour values that start as opaque white, with conversions between byte channels (0..255)
 * and float channels (0..1).
 */
#pragma once
// Colours: bytes for nodes and vertices, floats for clears and particles.
#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Widens a three-channel colour by supplying the alpha it lacks.
    constexpr Color4B(Color3B c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Explicit, so that a change from bytes to floats has to be written out. 255 becomes 1 and 51
    // becomes 0.2.
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F&) const = default;
    constexpr Color4B toColor4B() const {
        // Values outside 0..1 are clamped first; adding 0.5 before the cut to an integer rounds to
        // nearest, so 0.5 gives 128. A byte turned into a float and back keeps its value.
        auto byte = [](float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

}  // namespace eng
