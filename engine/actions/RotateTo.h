#pragma once
// Turns the target to an angle in degrees over the duration, the short way round (at most
// 180 degrees either way). It has no reverse.
#include "engine/actions/ActionInterval.h"

namespace eng {

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }

  private:
    RotateTo() = default;
    float endAngle_ = 0;
    float startAngle_ = 0;
    float deltaAngle_ = 0;
};

}  // namespace eng
