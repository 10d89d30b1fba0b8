#pragma once
// Waves run across the picture towards the viewer and back: each vertex rises and falls by
// up to the amplitude (points), the given number of times over the duration, with a phase
// that shifts along the diagonal. The swell grows from calm at the start to full strength
// half-way and settles again at the end, so the picture starts and ends flat.
#include "engine/actions/Grid3DAction.h"

namespace eng {

class Waves3D : public Grid3DAction {
  public:
    // Phase shift per design point along x + y, in radians.
    static constexpr float kPhasePerPoint = 0.01f;

    static Waves3D* create(float duration, const GridSize& gridSize, int waves, float amplitude);
    Waves3D* clone() const override;

    // The height of a point of the undistorted grid at progress t.
    float heightAt(float x, float y, float time) const;

  protected:
    void updateMesh(float time) override;
    // The waves have settled by the end: the picture is whole again and draws as usual.
    bool keepsEndState() const override { return false; }

  private:
    Waves3D() = default;
    int waves_ = 0;
    float amplitude_ = 0;
};

}  // namespace eng
