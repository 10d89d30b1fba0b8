/*
 * Sets each grid vertex's z from a travelling sine wave under a half-sine envelope, leaving x and
 * y at their original values.
 */
#include "engine/actions/Waves3D.h"

#include <cmath>
#include <numbers>

namespace eng {

Waves3D* Waves3D::create(float duration, const GridSize& gridSize, int waves, float amplitude) {
    auto* action = new Waves3D();
    action->initWithDuration(duration, gridSize);
    action->waves_ = waves;
    action->amplitude_ = amplitude;
    action->autorelease();
    return action;
}

float Waves3D::heightAt(float x, float y, float time) const {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float swell = std::sin(kPi * time);
    // With 2 waves at progress 0.5 the envelope is 1 and the time term a full turn, so a point
    // with x + y = 157 stands near the full amplitude.
    return amplitude_ * swell * std::sin(2 * kPi * float(waves_) * time + (x + y) * kPhasePerPoint);
}

void Waves3D::updateMesh(float time) {
    Grid3D* grid = grid3D();
    if (!grid) return;
    // Inclusive bounds: a grid of 4 by 3 cells has 5 by 4 vertices.
    for (int j = 0; j <= gridSize_.height; ++j) {
        for (int i = 0; i <= gridSize_.width; ++i) {
            Vertex3 v = grid->getOriginalVertex(i, j);
            v.z = heightAt(v.x, v.y, time);
            grid->setVertex(i, j, v);
        }
    }
}

Waves3D* Waves3D::clone() const {
    return create(duration_, gridSize_, waves_, amplitude_);
}

}  // namespace eng
