#pragma once
// Rows of tiles flatten away in a sweep from the bottom row upwards; each tile keeps its width and loses its
// height around its middle.
#include "engine/actions/FadeOutTRTiles.h"

namespace eng {

class FadeOutUpTiles : public FadeOutTRTiles {
  public:
    static FadeOutUpTiles* create(float duration, const GridSize& gridSize);
    FadeOutUpTiles* clone() const override;

  protected:
    FadeOutUpTiles() = default;
    float sweepPosition(int i, int j) const override;
    Quad3 shrink(const Quad3& tile, float scale) const override;
};

}  // namespace eng
