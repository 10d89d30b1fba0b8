/*
 * Computes the mesh of a page rolling up from the bottom-right corner: each update runs every grid
 * vertex through a pure function of its undistorted place and the progress. Nothing carries over
 * between updates, so progress may go in either direction.
 */
#include "engine/actions/PageTurn3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

PageTurn3D* PageTurn3D::create(float duration, const GridSize& gridSize) {
    auto* action = new PageTurn3D();
    action->initWithDuration(duration, gridSize);
    action->autorelease();
    return action;
}

Vertex3 PageTurn3D::turn(const Vertex3& point, const Size& area, float time) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float diagonal = std::hypot(area.width, area.height);
    if (diagonal <= 0) return point;
    const float radius = kRadiusShare * std::min(area.width, area.height);
    // d: from the bottom-right corner towards the top-left one; u: distance along d.
    const Vec2 d{-area.width / diagonal, area.height / diagonal};
    // Only this distance decides how a point moves, so lines across the diagonal stay straight.
    // For a 300 by 400 area the diagonal is 500, the radius 50, and the axis ends near 657.
    const float u = (point.x - area.width) * d.x + point.y * d.y;
    // The roll's axis: from the corner at the start to past the far corner at the end.
    const float axis = time * (diagonal + kPi * radius);
    const float rolled = axis - u;
    if (rolled <= 0 || radius <= 0) return point;
    float along, height;
    const float angle = rolled / radius;
    if (angle <= kPi) {
        along = axis - radius * std::sin(angle);
        height = radius * (1 - std::cos(angle));
    } else {
        // At half a turn both branches give the axis and twice the radius, so the sheet doesn't
        // tear.
        along = axis + (rolled - kPi * radius);
        height = 2 * radius;
    }
    return Vertex3{point.x + d.x * (along - u), point.y + d.y * (along - u), point.z + height};
}

void PageTurn3D::updateMesh(float time) {
    Grid3D* grid = grid3D();
    if (!grid) return;
    // Cells have one more vertex than their count per side, hence the inclusive bounds.
    for (int j = 0; j <= gridSize_.height; ++j)
        for (int i = 0; i <= gridSize_.width; ++i)
            grid->setVertex(i, j, turn(grid->getOriginalVertex(i, j), grid->getArea(), time));
}

PageTurn3D* PageTurn3D::clone() const {
    return create(duration_, gridSize_);
}

}  // namespace eng
