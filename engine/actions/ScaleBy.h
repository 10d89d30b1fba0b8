#pragma once
// Multiplies the target's x and y scale by factors over the duration. The reverse scales by
// the inverse factors.
#include "engine/actions/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ActionInterval* reverse() const override;

  private:
    ScaleBy() = default;
};

}  // namespace eng
