#pragma once
// Skews the target to angles in degrees for x and y over the duration, from its current skew.
// It has no reverse.
#include "engine/actions/ActionInterval.h"

namespace eng {

class SkewTo : public ActionInterval {
  public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    SkewTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }

  protected:
    SkewTo() = default;
    bool initWithDuration(float duration, float skewX, float skewY);

    float skewX_ = 0, skewY_ = 0;  // the end angles, or the deltas of SkewBy
    float startSkewX_ = 0, startSkewY_ = 0;
    float deltaX_ = 0, deltaY_ = 0;
};

}  // namespace eng
