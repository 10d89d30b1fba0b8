/*
 * Computes the rectangle and matrix operations that the header only declares. The 2D part works on
 * the six coefficients of AffineTransform; the 3D part fills Mat4 entries, with entry (row, col)
 * at m[col * 4 + row], so the translation sits in m[12] to m[14]. The builders start from the
 * identity that a new Mat4 holds and set just the entries they need. Opposite ends of a projection
 * range must differ, as their difference is a divisor.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace eng {

// An empty rect still counts through its origin: (5, 5, 2, 2) joined with a default Rect gives (0,
// 0, 7, 7).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// Gives the upright box around the four moved corners, so a unit square turned by 45 degrees comes
// back about 1.41 wide.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 corners[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                       apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A singular transform, such as a scale with a zero factor, has no inverse; returning identity
    // avoids the division by zero.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    // For left 0 and right 200 the factor is 0.01 and m[12] is -1, so x = 200 lands on 1.
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = -2 / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(degreesToRadians(fovYDegrees) / 2);
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    // Makes w equal to -z, so the division by w shrinks distant points; m[15] must then lose the
    // identity's 1.
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                  float upY, float upZ) {
    // The eye and centre must differ, and up must not be parallel to the view direction, or a
    // length divided by below is zero.
    float fx = centerX - eyeX, fy = centerY - eyeY, fz = centerZ - eyeZ;
    float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl, fy /= fl, fz /= fl;
    float sx = fy * upZ - fz * upY, sy = fz * upX - fx * upZ, sz = fx * upY - fy * upX;
    float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    sx /= sl, sy /= sl, sz /= sl;
    float ux = sy * fz - sz * fy, uy = sz * fx - sx * fz, uz = sx * fy - sy * fx;
    Mat4 r;
    r.m[0] = sx, r.m[4] = sy, r.m[8] = sz;
    r.m[1] = ux, r.m[5] = uy, r.m[9] = uz;
    r.m[2] = -fx, r.m[6] = -fy, r.m[10] = -fz;
    r.m[12] = -(sx * eyeX + sy * eyeY + sz * eyeZ);
    r.m[13] = -(ux * eyeX + uy * eyeY + uz * eyeZ);
    r.m[14] = fx * eyeX + fy * eyeY + fz * eyeZ;
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a, r.m[1] = t.b;
    r.m[4] = t.c, r.m[5] = t.d;
    r.m[12] = t.tx, r.m[13] = t.ty;
    return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // k walks along a row of this matrix and down a column of o.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

void Mat4::transformPoint(float& x, float& y, float& z) const {
    // The sums need the old x, y and z, so the parameters are written last.
    float ox = m[0] * x + m[4] * y + m[8] * z + m[12];
    float oy = m[1] * x + m[5] * y + m[9] * z + m[13];
    float oz = m[2] * x + m[6] * y + m[10] * z + m[14];
    float ow = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (ow != 0 && ow != 1) ox /= ow, oy /= ow, oz /= ow;
    x = ox, y = oy, z = oz;
}

}  // namespace eng
