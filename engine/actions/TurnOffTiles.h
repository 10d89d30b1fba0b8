#pragma once
// Tiles switch off one after another in a random order that the seed fixes: at progress t the
// first t × (tile count) tiles of the order are off, at the end all of them.
#include "engine/actions/TiledGrid3DAction.h"

#include <cstdint>
#include <vector>

namespace eng {

class TurnOffTiles : public TiledGrid3DAction {
  public:
    static TurnOffTiles* create(float duration, const GridSize& gridSize, uint32_t seed);
    TurnOffTiles* clone() const override;

    // Tile numbers (j × width + i) in the order they switch off.
    const std::vector<unsigned int>& order() const { return order_; }

  protected:
    void updateMesh(float time) override;

  private:
    TurnOffTiles() = default;
    uint32_t seed_ = 0;
    std::vector<unsigned int> order_;
};

}  // namespace eng
