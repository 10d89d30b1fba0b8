/*
 * Builds outlines as lists of points, one list per contour. Curves start from the last point
 * stored and are cut into short lines at once, all of them added through lineTo. The transforms
 * copy the stored points into a new Path and leave the original alone. As the curves themselves
 * are not kept, enlarging a path also lengthens its pieces: apply large scales to the coordinates
 * before building.
 */
#include "tools/assets/Path.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
// Curves are cut into pieces this long at most (pixels), so the polygon stays within a small
// fraction of a pixel of the curve at the sizes the pictures are drawn.
constexpr float kFlatness = 2.0f;
// Reached at a length of 512 pixels; beyond that the pieces grow longer instead of more numerous.
constexpr int kMaxPieces = 256;

// Callers pass the length of the control polygon, which is never shorter than the curve, so the
// count errs on the fine side. A length of 100 gives 50 pieces, and a length of zero still gives
// one, so the end point is stored.
int piecesFor(float length) {
    return std::clamp(static_cast<int>(std::ceil(length / kFlatness)), 1, kMaxPieces);
}

float distance(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

// Keeps the contours separate and their points in order, which the fill rule depends on.
template <typename Map>
Path mapped(const std::vector<std::vector<Point>>& contours, Map map) {
    Path path;
    for (const auto& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Point p = map(contour[i]);
            if (i == 0) {
                path.moveTo(p.x, p.y);
            } else {
                path.lineTo(p.x, p.y);
            }
        }
    }
    return path;
}

}  // namespace

// Gives the origin while nothing has been drawn, so a curve on an empty path bends from (0, 0),
// though that point itself is not stored.
Point Path::current() const {
    return contours_.empty() || contours_.back().empty() ? Point{} : contours_.back().back();
}

Path& Path::moveTo(float x, float y) {
    contours_.push_back({Point{x, y}});
    return *this;
}

// Without a contour, the point given becomes the start of a new one. After close() it still
// extends the closed contour, so call moveTo before drawing a separate shape.
Path& Path::lineTo(float x, float y) {
    if (contours_.empty()) contours_.emplace_back();
    contours_.back().push_back(Point{x, y});
    return *this;
}

Path& Path::quadTo(float cx, float cy, float x, float y) {
    const Point p0 = current();
    const int pieces = piecesFor(distance(p0.x, p0.y, cx, cy) + distance(cx, cy, x, y));
    // Starts at 1 because the start point is already in the contour. At the last step u is 0, so
    // the curve ends exactly on (x, y).
    for (int i = 1; i <= pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces), u = 1 - t;
        lineTo(u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y);
    }
    return *this;
}

Path& Path::cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    const Point p0 = current();
    const int pieces =
        piecesFor(distance(p0.x, p0.y, c1x, c1y) + distance(c1x, c1y, c2x, c2y) + distance(c2x, c2y, x, y));
    for (int i = 1; i <= pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces), u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        lineTo(a * p0.x + b * c1x + c * c2x + d * x, a * p0.y + b * c1y + c * c2y + d * y);
    }
    return *this;
}

Path& Path::smoothLoop(const std::vector<Point>& points) {
    const std::size_t n = points.size();
    // Fewer than three points enclose nothing, so the path is left as it was.
    if (n < 3) return *this;
    moveTo(points[0].x, points[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p0 = points[(i + n - 1) % n];
        const Point& p1 = points[i];
        const Point& p2 = points[(i + 1) % n];
        const Point& p3 = points[(i + 2) % n];
        // The handles are a sixth of the line between a point's two neighbours, which gives both
        // curves meeting there the same direction. For neighbours (0, 0) and (12, 0), the point
        // (6, 6) gets its outgoing handle at (8, 6).
        cubicTo(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    return close();
}

Path& Path::ellipse(float cx, float cy, float rx, float ry) {
    // The circle of the larger radius is at least as long as the ellipse: radii of 10 and 4 give
    // 63 / 2, rounded up to 32 pieces.
    const int pieces = piecesFor(2 * kPi * std::max(rx, ry));
    for (int i = 0; i < pieces; ++i) {
        // With positive radii the points run clockwise on screen, y being down. To cut a hole in
        // such a shape, the inner contour must run the other way.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(pieces);
        const float x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        if (i == 0) {
            moveTo(x, y);
        } else {
            lineTo(x, y);
        }
    }
    return close();
}

Path& Path::close() {
    // A lone point is left alone. Otherwise the first point is repeated even if the contour
    // already ends there, as it does after smoothLoop.
    if (!contours_.empty() && contours_.back().size() > 1) {
        const Point first = contours_.back().front();
        lineTo(first.x, first.y);
    }
    return *this;
}

Path Path::translated(float dx, float dy) const {
    return mapped(contours_, [=](Point p) { return Point{p.x + dx, p.y + dy}; });
}

Path Path::scaled(float sx, float sy) const {
    return mapped(contours_, [=](Point p) { return Point{p.x * sx, p.y * sy}; });
}

Path Path::rotated(float degrees) const {
    const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    // A quarter turn takes (1, 0) to (0, 1), which is downwards on screen.
    return mapped(contours_, [=](Point p) { return Point{p.x * c - p.y * s, p.x * s + p.y * c}; });
}

Path Path::mirroredX(float axis) const {
    // Mirroring reverses the direction of all contours together, so holes remain holes.
    return mapped(contours_, [=](Point p) { return Point{2 * axis - p.x, p.y}; });
}

void Path::bounds(float& x0, float& y0, float& x1, float& y1) const {
    // An empty path keeps these inverted limits, with x0 greater than x1, so check empty() before
    // using the box.
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (const auto& contour : contours_) {
        for (const Point& p : contour) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
}

}  // namespace assets
