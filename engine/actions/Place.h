#pragma once
// Puts the target at a position at once. Its reverse places at the same position.
#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace eng {

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float time) override;
    Place* clone() const override;
    Place* reverse() const override;

  private:
    explicit Place(const Vec2& position) : position_(position) {}
    Vec2 position_;
};

}  // namespace eng
