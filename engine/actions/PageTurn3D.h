#pragma once
// The picture turns like a page: the bottom-right corner lifts and the paper rolls over a
// cylinder whose axis sweeps across the area towards the top-left corner; what has rolled past
// the cylinder lies flat, face down, on top. At the end the whole page has turned off the area.
#include "engine/actions/Grid3DAction.h"

namespace eng {

class PageTurn3D : public Grid3DAction {
  public:
    // Radius of the roll as a part of the area's shorter side.
    static constexpr float kRadiusShare = 1.0f / 6;

    static PageTurn3D* create(float duration, const GridSize& gridSize);
    PageTurn3D* clone() const override;

    // Where an undistorted point of an area goes at progress t.
    static Vertex3 turn(const Vertex3& point, const Size& area, float time);

  protected:
    void updateMesh(float time) override;

  private:
    PageTurn3D() = default;
};

}  // namespace eng
