/*
 * Cuts the picture into a single row of tiles and, on each mesh update, shifts every tile by an
 * offset computed from progress alone.
 */
#include "engine/actions/SplitCols.h"

namespace eng {

SplitCols* SplitCols::create(float duration, int columns) {
    auto* action = new SplitCols();
    const int count = columns;
    action->initWithDuration(duration, GridSize{count, 1});
    action->autorelease();
    return action;
}

void SplitCols::updateMesh(float time) {
    TiledGrid3D* grid = tiledGrid();
    if (!grid) return;
    const Size& area = grid->getArea();
    for (int j = 0; j < gridSize_.height; ++j) {
        for (int i = 0; i < gridSize_.width; ++i) {
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            const Vec2 offset{0, area.height * sign * time};
            // Starts from the original tile, so offsets do not add up over frames: with height 320
            // at progress 0.25, column 0 sits at +80 and column 1 at -80.
            Quad3 tile = grid->getOriginalTile(i, j);
            for (Vertex3* v : {&tile.bl, &tile.br, &tile.tl, &tile.tr}) {
                v->x += offset.x;
                v->y += offset.y;
            }
            grid->setTile(i, j, tile);
        }
    }
}

SplitCols* SplitCols::clone() const {
    return create(duration_, gridSize_.width);
}

}  // namespace eng
