/*
 * Ties tile effects to their grid: it makes a TiledGrid3D of the action's size, or accepts an
 * existing one only when type and size both match.
 */
#include "engine/actions/TiledGrid3DAction.h"

namespace eng {

GridBase* TiledGrid3DAction::makeGrid(const Size& area) const {
    return TiledGrid3D::create(gridSize_, area);
}

bool TiledGrid3DAction::canReuse(GridBase* grid) const {
    auto* tiled = dynamic_cast<TiledGrid3D*>(grid);
    return tiled && tiled->getGridSize() == gridSize_;
}

Quad3 TiledGrid3DAction::scaledTile(const Quad3& tile, float scaleX, float scaleY) {
    // The midpoint of two opposite corners is the centre. A tile from x 10 to 20 scaled by 0.5
    // runs from 12.5 to 17.5.
    const float cx = (tile.bl.x + tile.tr.x) / 2, cy = (tile.bl.y + tile.tr.y) / 2;
    auto scaled = [&](const Vertex3& v) {
        return Vertex3{cx + (v.x - cx) * scaleX, cy + (v.y - cy) * scaleY, v.z};
    };
    return Quad3{scaled(tile.bl), scaled(tile.br), scaled(tile.tl), scaled(tile.tr)};
}

}  // namespace eng
