#pragma once
// Moves the target along a cubic curve given in absolute positions (control points and end).
// Its reverse is a bezier by with all points zero: the target stays put for the duration.
#include "engine/actions/BezierBy.h"

namespace eng {

class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    ActionInterval* reverse() const override;

  private:
    BezierTo() = default;
    BezierConfig absolute_;
};

}  // namespace eng
