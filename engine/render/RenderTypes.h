#pragma once
// The values drawing is described with: vertices, pixel formats, blend functions and primitive
// kinds. Blend factors and primitives carry GL's numbers, which particle definition files store
// and the GL back end hands on as they are; nothing here needs a GL header.
#include "engine/base/Color.h"

#include <algorithm>
#include <cstdint>

namespace eng {

enum BlendFactor : uint32_t {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcColor = 0x0300,
    kBlendOneMinusSrcColor = 0x0301,
    kBlendSrcAlpha = 0x0302,
    kBlendOneMinusSrcAlpha = 0x0303,
    kBlendDstAlpha = 0x0304,
    kBlendOneMinusDstAlpha = 0x0305,
    kBlendDstColor = 0x0306,
    kBlendOneMinusDstColor = 0x0307,
    kBlendSrcAlphaSaturate = 0x0308,
    kBlendConstantColor = 0x8001,
    kBlendOneMinusConstantColor = 0x8002,
    kBlendConstantAlpha = 0x8003,
    kBlendOneMinusConstantAlpha = 0x8004,
};

struct BlendFunc {
    uint32_t src = kBlendOne;
    uint32_t dst = kBlendOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaPremultiplied() { return {kBlendOne, kBlendOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {kBlendSrcAlpha, kBlendOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kBlendSrcAlpha, kBlendOne}; }
    // (one, zero) draws without blending.
    static constexpr BlendFunc disable() { return {kBlendOne, kBlendZero}; }
};

enum class Primitive : uint32_t {
    Points = 0,
    Lines = 1,
    LineLoop = 2,
    LineStrip = 3,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

struct V3F_C4B_T2F {
    float x, y, z;
    Color4B color;
    float u, v;
};

// Texture storage: RGBA (premultiplied unless stated otherwise), RGB, alpha only.
enum class PixelFormat { RGBA8888, RGB888, A8 };

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl, br, tl, tr;
};

// Pixels of a target, in the device's window coordinates (rows from the bottom).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t(width) * height; }
    bool intersects(const PixelRect& other) const {
        return !isEmpty() && !other.isEmpty() && x < other.x + other.width && other.x < x + width &&
               y < other.y + other.height && other.y < y + height;
    }
    PixelRect intersection(const PixelRect& other) const {
        const int left = std::max(x, other.x), bottom = std::max(y, other.y);
        const int right = std::min(x + width, other.x + other.width);
        const int top = std::min(y + height, other.y + other.height);
        if (right <= left || top <= bottom) return PixelRect{};
        return PixelRect{left, bottom, right - left, top - bottom};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect united(const PixelRect& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        const int left = std::min(x, other.x), bottom = std::min(y, other.y);
        const int right = std::max(x + width, other.x + other.width);
        const int top = std::max(y + height, other.y + other.height);
        return PixelRect{left, bottom, right - left, top - bottom};
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace eng
