#pragma once
// Small helpers shared by the render tests: a quad at a place, the window projection, probes.
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <vector>

namespace rendertest {

using Rgba = std::array<int, 4>;

// A quad covering (x, y)–(x + w, y + h) in points, showing the texture's whole content.
inline eng::V3F_C4B_T2F_Quad quad(float x, float y, float w, float h,
                                  eng::Color4B color = {255, 255, 255, 255}, float maxS = 1, float maxT = 1) {
    eng::V3F_C4B_T2F_Quad q{};
    // Texture rows start at the top of the picture: t = 0 is the top edge.
    q.bl = {x, y, 0, color, 0, maxT};
    q.br = {x + w, y, 0, color, maxS, maxT};
    q.tl = {x, y + h, 0, color, 0, 0};
    q.tr = {x + w, y + h, 0, color, maxS, 0};
    return q;
}

inline void useWindowProjection(int width, int height) {
    eng::Renderer::getInstance().setProjection(
        eng::Mat4::orthographic(0, float(width), 0, float(height), -1024, 1024));
}

// x, y from the top-left of the frame.
inline Rgba probe(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<uint8_t> frame(eng::GLView* view) {
    eng::Renderer::getInstance().flush();
    std::vector<uint8_t> pixels;
    view->readPixels(pixels);
    return pixels;
}

}  // namespace rendertest
