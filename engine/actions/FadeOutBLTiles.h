#pragma once
// Tiles shrink away in a sweep from the top-right corner towards the bottom-left one.
#include "engine/actions/FadeOutTRTiles.h"

namespace eng {

class FadeOutBLTiles : public FadeOutTRTiles {
  public:
    static FadeOutBLTiles* create(float duration, const GridSize& gridSize);
    FadeOutBLTiles* clone() const override;

  protected:
    FadeOutBLTiles() = default;
    float sweepPosition(int i, int j) const override;
};

}  // namespace eng
