/*
 * Provides small value types for 2D layout and the step to 4x4 matrices for drawing. Vec2 and Size
 * make up Rect, AffineTransform maps points and rectangles and composes by multiplication, and
 * Mat4 takes an affine transform in through timesAffine(). Default construction gives zero vectors
 * and sizes and identity transforms. Angles are in radians unless a name says degrees.
 */
#pragma once
// Points, sizes, rectangles and transforms in the engine's coordinates: points, y grows upwards.
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero: the result would hold infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the components exactly, without a tolerance, so computed values that differ by
    // rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; to test a distance against r, compare this with r * r.
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1. Zero when
    // the two are parallel.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // (3, 4) becomes (0.6, 0.8); a zero vector stays zero instead of being divided by its length.
    Vec2 normalized() const {
        float l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle in radians from the positive x axis.
    float angle() const { return std::atan2(y, x); }
    // The unit vector in that direction, the counterpart of angle().
    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
    // Positive angles turn counter-clockwise, as y grows upwards: (1, 0) by a quarter turn gives
    // about (0, 1).
    Vec2 rotated(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // t is not clamped: from 10 to 20, 0.25 gives 12.5 and 1.5 gives 25.
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    // One side at or below zero is enough, so negative sizes count as empty too.
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

// The origin is the bottom-left corner as long as the size is not negative. Sizes are not
// normalised: with a negative width getMaxX() lies below getMinX() and containsPoint() is false
// for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges included, as hit tests of touch handlers expect.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Negates the four ways of lying apart. The comparisons are strict, so rectangles that only
    // touch, such as x ranges 0..10 and 10..20, still intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(float radians);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;
    // this applied after other: (this * other)(p) = this(other(p)).
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The order matters: translation(10, 0) * scale(2, 2) takes (3, 4) to (16, 8), while
        // scale(2, 2) * translation(10, 0) takes it to (26, 8).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // this * translation(x, y), computed without its products by one and zero.
    constexpr AffineTransform translatedBy(float x, float y) const {
        // The shift happens before this transform and is therefore scaled and rotated by it:
        // scale(2, 2) moved by (5, 0) gets tx = 10.
        return {a, b, c, d, a * x + c * y + tx, b * x + d * y + ty};
    }
    AffineTransform inverted() const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

// Column-major 4x4 matrix as GL expects it.
struct Mat4 {
    // The element at a given row and column is m[column * 4 + row], so a translation sits in m[12]
    // to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                       float upX, float upY, float upZ);
    static Mat4 fromAffine(const AffineTransform& t);
    static Mat4 translation(float x, float y, float z);
    Mat4 operator*(const Mat4& o) const;
    // *this * fromAffine(t), the same numbers as the full product (its terms in the same order,
    // less those that multiply by zero), for a fraction of the work: every node drawn does it.
    Mat4 timesAffine(const AffineTransform& t) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            r.m[row] = m[row] * t.a + m[4 + row] * t.b;
            r.m[4 + row] = m[row] * t.c + m[4 + row] * t.d;
            // An affine transform leaves z alone, so the third column carries over unchanged.
            r.m[8 + row] = m[8 + row];
            // The last column keeps this matrix's own translation and adds the shift of t, taken
            // through the first two columns.
            r.m[12 + row] = m[row] * t.tx + m[4 + row] * t.ty + m[12 + row];
        }
        return r;
    }
    // Transforms (x, y, z, 1) and divides by w.
    void transformPoint(float& x, float& y, float& z) const;
};

constexpr float degreesToRadians(float degrees) {
    return degrees * 3.14159265358979323846f / 180.0f;
}
constexpr float radiansToDegrees(float radians) {
    return radians * 180.0f / 3.14159265358979323846f;
}

}  // namespace eng
