#pragma once
// Tiles shrink away in a sweep from the bottom-left corner towards the top-right one: each
// tile shrinks around its centre during half of the duration, the bottom-left tile first,
// the top-right tile last, so that at the end every tile is gone. The subclasses sweep the
// other ways.
#include "engine/actions/TiledGrid3DAction.h"

namespace eng {

class FadeOutTRTiles : public TiledGrid3DAction {
  public:
    // The part of the duration over which one tile shrinks.
    static constexpr float kTileShare = 0.5f;

    static FadeOutTRTiles* create(float duration, const GridSize& gridSize);
    FadeOutTRTiles* clone() const override;

    // How much of tile (i, j) is left at progress t: 1 whole, 0 gone.
    float tileScale(int i, int j, float time) const;

  protected:
    void updateMesh(float time) override;
    FadeOutTRTiles() = default;
    // Where in the sweep tile (i, j) lies: 0 shrinks first, 1 last.
    virtual float sweepPosition(int i, int j) const;
    // The tile at its undistorted place shrunk to what is left of it.
    virtual Quad3 shrink(const Quad3& tile, float scale) const;
};

}  // namespace eng
