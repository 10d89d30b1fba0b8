#pragma once
// Turns the target by an angle in degrees (clockwise) over the duration, from wherever it is
// when the action starts. The reverse turns by the negated angle.
#include "engine/actions/ActionInterval.h"

namespace eng {

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

  private:
    RotateBy() = default;
    float deltaAngle_ = 0;
    float startAngle_ = 0;
};

}  // namespace eng
