/*
 * Keeps two equally sized tile lists: the original layout, fixed by init, and the current one,
 * which effects overwrite through setTile. restore copies the first over the second, and
 * buildQuads turns the current tiles into quads for drawing.
 */
#include "engine/actions/TiledGrid3D.h"

#include <algorithm>

namespace eng {

TiledGrid3D* TiledGrid3D::create(const GridSize& gridSize, const Size& area) {
    auto* grid = new TiledGrid3D();
    if (!grid->init(gridSize, area)) {
        // Not yet autoreleased here, so a failed grid is deleted directly.
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool TiledGrid3D::init(const GridSize& gridSize, const Size& area) {
    if (!initWithSize(gridSize, area)) return false;
    const Vec2 step = getStep();
    original_.resize(std::size_t(gridSize.width) * std::size_t(gridSize.height));
    for (int j = 0; j < gridSize.height; ++j) {
        for (int i = 0; i < gridSize.width; ++i) {
            const float x0 = i * step.x, y0 = j * step.y, x1 = x0 + step.x, y1 = y0 + step.y;
            // Neighbouring tiles get their own copies of shared corners, so they can part. With a
            // step of 10 by 20, tile (2, 1) spans x 20 to 30 and y 20 to 40.
            original_[index(i, j)] = Quad3{{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}};
        }
    }
    // This also gives tiles_ its size, which the copy in restore relies on.
    tiles_ = original_;
    return true;
}

void TiledGrid3D::restore() {
    std::copy(original_.begin(), original_.end(), tiles_.begin());
}

void TiledGrid3D::buildQuads(std::vector<V3F_C4B_T2F_Quad>& quads) const {
    const GridSize& size = getGridSize();
    const Size& area = getArea();
    for (int j = 0; j < size.height; ++j) {
        for (int i = 0; i < size.width; ++i) {
            const Quad3& t = getTile(i, j);
            // A switched-off tile adds nothing.
            if (t.bl == t.br && t.bl == t.tl && t.bl == t.tr) continue;
            const Quad3& o = getOriginalTile(i, j);
            quads.push_back(V3F_C4B_T2F_Quad{corner(t.bl, o.bl, area), corner(t.br, o.br, area),
                                             corner(t.tl, o.tl, area), corner(t.tr, o.tr, area)});
        }
    }
}

}  // namespace eng
