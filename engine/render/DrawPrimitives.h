#pragma once
// Immediate drawing of points, lines, polygons and curves in one uniform colour, in the
// current node's space (the renderer's projection × model-view). Every call flushes the quad
// batch first and counts as one draw call. Colours are straight alpha; blending is
// premultiplied like the rest of the engine. Filled polygons are drawn as a fan: convex only.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>

namespace eng::DrawPrimitives {

// Fetches the program; call again after a context loss (once the shaders are reloaded).
void init();
void free();

void setDrawColor4F(float r, float g, float b, float a);
void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void setPointSize(float pointSize);
// Width in pixels of the lines drawn from now on, as the device takes it (clamped by the
// driver's supported range).
void setLineWidth(float width);

void drawPoint(const Vec2& point);
void drawPoints(const Vec2* points, std::size_t count);
void drawLine(const Vec2& origin, const Vec2& destination);
void drawRect(const Vec2& origin, const Vec2& destination);
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
void drawPoly(const Vec2* vertices, std::size_t count, bool closePolygon);
void drawSolidPoly(const Vec2* vertices, std::size_t count, const Color4F& color);
// angle in radians; segments ≥ 3.
void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter);
void drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color);
void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned segments);
void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned segments);

}  // namespace eng::DrawPrimitives
