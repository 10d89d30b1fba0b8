/*
 * Runs the inherited row sweep in the opposite order by mirroring each row's position in it.
 */
#include "engine/actions/FadeOutDownTiles.h"

namespace eng {

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const GridSize& gridSize) {
    auto* action = new FadeOutDownTiles();
    action->initWithDuration(duration, gridSize);
    action->autorelease();
    return action;
}

float FadeOutDownTiles::sweepPosition(int i, int j) const {
    // With a single row the base gives 0, so this gives 1 and the row waits until half time.
    return 1 - FadeOutUpTiles::sweepPosition(i, j);
}

FadeOutDownTiles* FadeOutDownTiles::clone() const {
    return create(duration_, gridSize_);
}

}  // namespace eng
