#pragma once
// An outline of straight and curved pieces, flattened to polygons as it is built, for the
// canvas to fill with exact anti-aliasing (organic shapes that distance functions describe
// badly: fish, leaves, hills, clouds). Several contours fill by the non-zero rule, so a hole
// is a contour drawn the other way round.
#include <vector>

namespace assets {

struct Point {
    float x = 0, y = 0;
};

class Path {
  public:
    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& quadTo(float cx, float cy, float x, float y);
    Path& cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // A smooth closed curve through the points (a Catmull-Rom spline), as one contour.
    Path& smoothLoop(const std::vector<Point>& points);
    Path& ellipse(float cx, float cy, float rx, float ry);
    Path& close();

    // The same outline moved, scaled about the origin, turned about the origin (degrees,
    // clockwise with y down), or mirrored left to right about x = axis.
    Path translated(float dx, float dy) const;
    Path scaled(float sx, float sy) const;
    Path rotated(float degrees) const;
    Path mirroredX(float axis) const;

    const std::vector<std::vector<Point>>& contours() const { return contours_; }
    bool empty() const { return contours_.empty(); }
    // The smallest box holding every point: x0, y0, x1, y1.
    void bounds(float& x0, float& y0, float& x1, float& y1) const;

  private:
    Point current() const;
    std::vector<std::vector<Point>> contours_;
};

}  // namespace assets
