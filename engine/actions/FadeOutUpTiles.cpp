/*
 * Turns the diagonal tile sweep into one that goes by rows, keeping the inherited update and
 * timing.
 */
#include "engine/actions/FadeOutUpTiles.h"

namespace eng {

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const GridSize& gridSize) {
    auto* action = new FadeOutUpTiles();
    action->initWithDuration(duration, gridSize);
    action->autorelease();
    return action;
}

float FadeOutUpTiles::sweepPosition(int, int j) const {
    // Tiles of one row share a position and flatten together: with 5 rows, row 2 gets 2/4 = 0.5.
    return gridSize_.height > 1 ? float(j) / float(gridSize_.height - 1) : 0.0f;
}

Quad3 FadeOutUpTiles::shrink(const Quad3& tile, float scale) const {
    return scaledTile(tile, 1, scale);
}

FadeOutUpTiles* FadeOutUpTiles::clone() const {
    return create(duration_, gridSize_);
}

}  // namespace eng
