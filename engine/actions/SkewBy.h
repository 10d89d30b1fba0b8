#pragma once
// Adds angles in degrees to the target's x and y skew over the duration. The reverse skews by
// the negated angles.
#include "engine/actions/SkewTo.h"

namespace eng {

class SkewBy : public SkewTo {
  public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    ActionInterval* reverse() const override;

  private:
    SkewBy() = default;
};

}  // namespace eng
