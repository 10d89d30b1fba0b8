/*
 * Keeps two vertex arrays of equal size: the undistorted places, written in init, and the current
 * ones, which effects move. buildQuads takes positions from the current array and texture
 * coordinates from the undistorted one, so the picture follows the mesh. A refused grid size makes
 * create return null.
 */
#include "engine/actions/Grid3D.h"

#include <algorithm>

namespace eng {

Grid3D* Grid3D::create(const GridSize& gridSize, const Size& area) {
    auto* grid = new Grid3D();
    if (!grid->init(gridSize, area)) {
        // Not yet autoreleased, so the failed grid has to be deleted directly.
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool Grid3D::init(const GridSize& gridSize, const Size& area) {
    // Must come first: getStep and index below depend on the size it stores.
    if (!initWithSize(gridSize, area)) return false;
    setPerspective(true);
    const Vec2 step = getStep();
    // One more vertex than cells each way: 4x3 cells need 5 * 4 = 20.
    original_.resize(std::size_t(gridSize.width + 1) * std::size_t(gridSize.height + 1));
    for (int j = 0; j <= gridSize.height; ++j)
        for (int i = 0; i <= gridSize.width; ++i) original_[index(i, j)] = Vertex3{i * step.x, j * step.y, 0};
    vertices_ = original_;
    return true;
}

void Grid3D::restore() {
    std::copy(original_.begin(), original_.end(), vertices_.begin());
}

void Grid3D::buildQuads(std::vector<V3F_C4B_T2F_Quad>& quads) const {
    const GridSize& size = getGridSize();
    const Size& area = getArea();
    bool flat = true;
    for (int j = 0; j < size.height; ++j) {
        for (int i = 0; i < size.width; ++i) {
            V3F_C4B_T2F_Quad q;
            q.bl = corner(getVertex(i, j), getOriginalVertex(i, j), area);
            q.br = corner(getVertex(i + 1, j), getOriginalVertex(i + 1, j), area);
            q.tl = corner(getVertex(i, j + 1), getOriginalVertex(i, j + 1), area);
            q.tr = corner(getVertex(i + 1, j + 1), getOriginalVertex(i + 1, j + 1), area);
            flat = flat && q.bl.z == 0 && q.br.z == 0 && q.tl.z == 0 && q.tr.z == 0;
            quads.push_back(q);
        }
    }
    // A flat mesh keeps its row order and saves the sort.
    if (flat) return;
    // No depth buffer: cells nearer the viewer are drawn last (a page folded over its rest).
    auto depth = [](const V3F_C4B_T2F_Quad& q) { return q.bl.z + q.br.z + q.tl.z + q.tr.z; };
    // Sorts the whole vector, so the caller passes it empty, as GridBase::afterDraw does. Cells of
    // equal depth may end up in either order.
    std::sort(quads.begin(), quads.end(),
              [&](const V3F_C4B_T2F_Quad& a, const V3F_C4B_T2F_Quad& b) { return depth(a) < depth(b); });
}

}  // namespace eng
