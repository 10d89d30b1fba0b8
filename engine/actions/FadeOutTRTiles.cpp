#include "engine/actions/FadeOutTRTiles.h"

#include <algorithm>

namespace eng {

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const GridSize& gridSize) {
    auto* action = new FadeOutTRTiles();
    action->initWithDuration(duration, gridSize);
    action->autorelease();
    return action;
}

float FadeOutTRTiles::sweepPosition(int i, int j) const {
    // The largest i + j, found at the top-right tile: 4x3 cells give 5. A single tile gives 0,
    // which must not be divided by.
    const int diagonal = gridSize_.width + gridSize_.height - 2;
    return diagonal > 0 ? float(i + j) / float(diagonal) : 0.0f;
}

Quad3 FadeOutTRTiles::shrink(const Quad3& tile, float scale) const {
    return scaledTile(tile, scale, scale);
}

float FadeOutTRTiles::tileScale(int i, int j, float time) const {
    // Starts are spread over the first 1 - kTileShare, so the last tile ends exactly at time 1.
    // Position 0.5 starts at 0.25 and is half gone at 0.5.
    const float start = sweepPosition(i, j) * (1 - kTileShare);
    return 1 - std::clamp((time - start) / kTileShare, 0.0f, 1.0f);
}

void FadeOutTRTiles::updateMesh(float time) {
    TiledGrid3D* grid = tiledGrid();
    if (!grid) return;
    for (int j = 0; j < gridSize_.height; ++j)
        for (int i = 0; i < gridSize_.width; ++i)
            grid->setTile(i, j, shrink(grid->getOriginalTile(i, j), tileScale(i, j, time)));
}

FadeOutTRTiles* FadeOutTRTiles::clone() const {
    return create(duration_, gridSize_);
}

}  // namespace eng
