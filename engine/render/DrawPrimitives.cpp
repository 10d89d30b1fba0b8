/*
 * Builds vertex lists for points, outlines, filled shapes and curves and sends each as one
 * MeshDraw to the Renderer. The public draw calls put their vertices on the stack, in the shared
 * scratch vector or take the caller's array, then end in drawArrays, which adds the program,
 * blending and sizes. Colour, point size and line width persist in one shared state until set
 * again, so a setter affects later draws from any caller. The solid shapes take their colour as an
 * argument and leave the stored one alone.
 */
#include "engine/render/DrawPrimitives.h"

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

#include <cmath>
#include <vector>

namespace eng::DrawPrimitives {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// scratch is kept between calls so circles and curves reuse its capacity; its contents last only
// until the next of them clears it.
struct State {
    RefPtr<GLProgram> program;
    Color4F color{1, 1, 1, 1};
    float pointSize = 1;
    float lineWidth = 1;
    std::vector<Vec2> scratch;
};

State& state() {
    static State s;
    return s;
}

// Null or empty input draws nothing and does not fetch the program either.
void drawArrays(Primitive primitive, const Vec2* vertices, std::size_t count, const Color4F& color) {
    if (!vertices || count == 0) return;
    State& s = state();
    // The first draw fetches the program if init() was not called. If that yields none, the draw
    // is dropped and the next one tries again.
    if (!s.program) init();
    if (!s.program) return;
    static_assert(sizeof(Vec2) == 2 * sizeof(float), "vertices are passed as float pairs");
    MeshDraw mesh;
    mesh.primitive = primitive;
    mesh.program = s.program.get();
    mesh.blend = BlendFunc::alphaPremultiplied();
    // The vertices are read as consecutive x, y floats starting at the first x, so Vec2 must stay
    // exactly two floats, as the assertion above demands.
    mesh.positions = &vertices->x;
    mesh.vertexCount = count;
    mesh.count = count;
    // Straight alpha becomes premultiplied to match the blend function: (1, 0.5, 0, 0.5) is sent
    // as (0.5, 0.25, 0, 0.5).
    mesh.color = Color4F(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    mesh.pointSize = s.pointSize;
    mesh.lineWidth = s.lineWidth;
    Renderer::getInstance().drawMesh(mesh);
}

}  // namespace

void init() {
    state().program = ShaderCache::getInstance().getProgram(GLProgram::kPositionUColor);
}

// Drops only the program; colour and sizes stay, and the next draw fetches the program again
// through init().
void free() {
    state().program = nullptr;
}

void setDrawColor4F(float r, float g, float b, float a) {
    state().color = Color4F(r, g, b, a);
}

void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    state().color = Color4F(Color4B(r, g, b, a));
}

void setPointSize(float pointSize) {
    state().pointSize = pointSize;
}

void setLineWidth(float width) {
    state().lineWidth = width;
}

void drawPoint(const Vec2& point) {
    drawArrays(Primitive::Points, &point, 1, state().color);
}

void drawPoints(const Vec2* points, std::size_t count) {
    drawArrays(Primitive::Points, points, count, state().color);
}

void drawLine(const Vec2& origin, const Vec2& destination) {
    const Vec2 vertices[2] = {origin, destination};
    drawArrays(Primitive::Lines, vertices, 2, state().color);
}

void drawRect(const Vec2& origin, const Vec2& destination) {
    // The corners go round the edge: (0,0) and (4,2) give (0,0), (4,0), (4,2), (0,2). In another
    // order the loop would cross itself.
    const Vec2 vertices[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawArrays(Primitive::LineLoop, vertices, 4, state().color);
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 vertices[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawArrays(Primitive::TriangleFan, vertices, 4, color);
}

void drawPoly(const Vec2* vertices, std::size_t count, bool closePolygon) {
    drawArrays(closePolygon ? Primitive::LineLoop : Primitive::LineStrip, vertices, count, state().color);
}

void drawSolidPoly(const Vec2* vertices, std::size_t count, const Color4F& color) {
    if (count < 3) return;
    drawArrays(Primitive::TriangleFan, vertices, count, color);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter) {
    if (segments < 3) segments = 3;
    std::vector<Vec2>& v = state().scratch;
    v.clear();
    // The bound is inclusive, so the start point is repeated and the strip closes: 4 segments give
    // 5 points, the last a full turn after the first.
    for (unsigned i = 0; i <= segments; ++i) {
        const float a = angle + kTwoPi * float(i) / float(segments);
        v.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    // The strip has just returned to the point at angle, so the added line is the radius drawn
    // there.
    if (drawLineToCenter) v.push_back(center);
    drawArrays(Primitive::LineStrip, v.data(), v.size(), state().color);
}

void drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color) {
    if (segments < 3) segments = 3;
    std::vector<Vec2>& v = state().scratch;
    v.clear();
    // The centre is the hub of the fan. With 4 segments, 5 rim points follow it, the last
    // repeating the first to close the fourth triangle.
    v.push_back(center);
    for (unsigned i = 0; i <= segments; ++i) {
        const float a = kTwoPi * float(i) / float(segments);
        v.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    drawArrays(Primitive::TriangleFan, v.data(), v.size(), color);
}

void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned segments) {
    // Zero segments would make t 0/0 below; one segment gives a straight line between the ends.
    if (segments < 1) segments = 1;
    std::vector<Vec2>& v = state().scratch;
    v.clear();
    for (unsigned i = 0; i <= segments; ++i) {
        // t runs from exactly 0 to exactly 1, so the curve meets both end points. Halfway the
        // weights are 0.25, 0.5 and 0.25.
        const float t = float(i) / float(segments), u = 1 - t;
        v.push_back(origin * (u * u) + control * (2 * u * t) + destination * (t * t));
    }
    drawArrays(Primitive::LineStrip, v.data(), v.size(), state().color);
}

void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned segments) {
    if (segments < 1) segments = 1;
    std::vector<Vec2>& v = state().scratch;
    v.clear();
    for (unsigned i = 0; i <= segments; ++i) {
        const float t = float(i) / float(segments), u = 1 - t;
        // The weights sum to 1 for each t; at 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        v.push_back(origin * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) +
                    destination * (t * t * t));
    }
    drawArrays(Primitive::LineStrip, v.data(), v.size(), state().color);
}

}  // namespace eng::DrawPrimitives
