/*
 * Runs the inherited tile sweep in the opposite order by mirroring each tile's position in it.
 */
#include "engine/actions/FadeOutBLTiles.h"

namespace eng {

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const GridSize& gridSize) {
    auto* action = new FadeOutBLTiles();
    action->initWithDuration(duration, gridSize);
    action->autorelease();
    return action;
}

float FadeOutBLTiles::sweepPosition(int i, int j) const {
    // In a 3x3 grid tile (2, 2) gets 1 - 4/4 = 0 and shrinks first.
    return 1 - FadeOutTRTiles::sweepPosition(i, j);
}

FadeOutBLTiles* FadeOutBLTiles::clone() const {
    return create(duration_, gridSize_);
}

}  // namespace eng
