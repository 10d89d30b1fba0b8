#pragma once
// Rows of tiles flatten away in a sweep from the top row downwards.
#include "engine/actions/FadeOutUpTiles.h"

namespace eng {

class FadeOutDownTiles : public FadeOutUpTiles {
  public:
    static FadeOutDownTiles* create(float duration, const GridSize& gridSize);
    FadeOutDownTiles* clone() const override;

  protected:
    FadeOutDownTiles() = default;
    float sweepPosition(int i, int j) const override;
};

}  // namespace eng
