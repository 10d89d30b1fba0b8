/*
 * Supplies GridAction with Grid3D meshes, and accepts an existing one only if its cell counts
 * match too.
 */
#include "engine/actions/Grid3DAction.h"

namespace eng {

GridBase* Grid3DAction::makeGrid(const Size& area) const {
    return Grid3D::create(gridSize_, area);
}

bool Grid3DAction::canReuse(GridBase* grid) const {
    auto* grid3D = dynamic_cast<Grid3D*>(grid);
    return grid3D && grid3D->getGridSize() == gridSize_;
}

}  // namespace eng
