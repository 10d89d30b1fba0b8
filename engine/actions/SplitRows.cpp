/*
 * Cuts the picture into a single column of tiles and, on each mesh update, shifts every tile by an
 * offset computed from progress alone.
 */
#include "engine/actions/SplitRows.h"

namespace eng {

SplitRows* SplitRows::create(float duration, int rows) {
    auto* action = new SplitRows();
    const int count = rows;
    action->initWithDuration(duration, GridSize{1, count});
    action->autorelease();
    return action;
}

void SplitRows::updateMesh(float time) {
    TiledGrid3D* grid = tiledGrid();
    if (!grid) return;
    const Size& area = grid->getArea();
    for (int j = 0; j < gridSize_.height; ++j) {
        for (int i = 0; i < gridSize_.width; ++i) {
            const float sign = j % 2 == 0 ? 1.0f : -1.0f;
            const Vec2 offset{area.width * sign * time, 0};
            // Starts from the original tile, so offsets do not add up over frames: with width 480
            // at progress 0.5, row 0 sits at +240 and row 1 at -240.
            Quad3 tile = grid->getOriginalTile(i, j);
            for (Vertex3* v : {&tile.bl, &tile.br, &tile.tl, &tile.tr}) {
                v->x += offset.x;
                v->y += offset.y;
            }
            grid->setTile(i, j, tile);
        }
    }
}

SplitRows* SplitRows::clone() const {
    return create(duration_, gridSize_.height);
}

}  // namespace eng
