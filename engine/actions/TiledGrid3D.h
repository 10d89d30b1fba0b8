#pragma once
// A grid of width × height separate tiles, each a quad of its own that may move, shrink or
// vanish: the tile effects. A tile whose corners coincide is not seen.
#include "engine/actions/GridBase.h"

namespace eng {

// Corners of a tile in the order bottom-left, bottom-right, top-left, top-right.
struct Quad3 {
    Vertex3 bl, br, tl, tr;
    constexpr bool operator==(const Quad3&) const = default;
};

class TiledGrid3D : public GridBase {
  public:
    static TiledGrid3D* create(const GridSize& gridSize, const Size& area);

    // Tile (i, j): i from 0 to width - 1 across, j from 0 to height - 1 up.
    const Quad3& getTile(int i, int j) const { return tiles_[index(i, j)]; }
    const Quad3& getOriginalTile(int i, int j) const { return original_[index(i, j)]; }
    void setTile(int i, int j, const Quad3& tile) { tiles_[index(i, j)] = tile; }

    void restore() override;
    void buildQuads(std::vector<V3F_C4B_T2F_Quad>& quads) const override;

  private:
    TiledGrid3D() = default;
    bool init(const GridSize& gridSize, const Size& area);
    std::size_t index(int i, int j) const {
        return std::size_t(j) * std::size_t(getGridSize().width) + std::size_t(i);
    }

    std::vector<Quad3> tiles_;
    std::vector<Quad3> original_;
};

}  // namespace eng
