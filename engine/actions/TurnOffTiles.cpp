#include "engine/actions/TurnOffTiles.h"

#include <cmath>
#include <numeric>
#include <random>

namespace eng {

TurnOffTiles* TurnOffTiles::create(float duration, const GridSize& gridSize, uint32_t seed) {
    auto* action = new TurnOffTiles();
    action->initWithDuration(duration, gridSize);
    action->seed_ = seed;
    const auto count = std::size_t(action->gridSize_.width) * std::size_t(action->gridSize_.height);
    action->order_.resize(count);
    std::iota(action->order_.begin(), action->order_.end(), 0u);
    // Our own Fisher-Yates over mt19937 (whose output the standard fixes), so that one seed
    // gives one order on every platform; std::shuffle's algorithm is the library's choice.
    std::mt19937 random(seed);
    for (std::size_t k = count; k > 1; --k) std::swap(action->order_[k - 1], action->order_[random() % k]);
    action->autorelease();
    return action;
}

void TurnOffTiles::updateMesh(float time) {
    TiledGrid3D* grid = tiledGrid();
    if (!grid) return;
    const std::size_t count = order_.size();
    const auto off = static_cast<std::size_t>(std::floor(double(time) * double(count)));
    for (std::size_t k = 0; k < count; ++k) {
        const int i = int(order_[k] % unsigned(gridSize_.width)),
                  j = int(order_[k] / unsigned(gridSize_.width));
        grid->setTile(i, j,
                      scaledTile(grid->getOriginalTile(i, j), k < off ? 0.0f : 1.0f, k < off ? 0.0f : 1.0f));
    }
}

TurnOffTiles* TurnOffTiles::clone() const {
    return create(duration_, gridSize_, seed_);
}

}  // namespace eng
