#pragma once
// A grid whose (width + 1) × (height + 1) vertices move freely: waves, page turns. Neighbouring
// cells share their corners, so the picture bends without tearing. Drawn with perspective.
#include "engine/actions/GridBase.h"

namespace eng {

class Grid3D : public GridBase {
  public:
    static Grid3D* create(const GridSize& gridSize, const Size& area);

    // Vertex (i, j): i from 0 to width across, j from 0 to height up.
    const Vertex3& getVertex(int i, int j) const { return vertices_[index(i, j)]; }
    const Vertex3& getOriginalVertex(int i, int j) const { return original_[index(i, j)]; }
    void setVertex(int i, int j, const Vertex3& vertex) { vertices_[index(i, j)] = vertex; }

    void restore() override;
    void buildQuads(std::vector<V3F_C4B_T2F_Quad>& quads) const override;

  private:
    Grid3D() = default;
    bool init(const GridSize& gridSize, const Size& area);
    std::size_t index(int i, int j) const {
        return std::size_t(j) * std::size_t(getGridSize().width + 1) + std::size_t(i);
    }

    std::vector<Vertex3> vertices_;
    std::vector<Vertex3> original_;
};

}  // namespace eng
