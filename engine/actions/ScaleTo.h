#pragma once
// Scales the target to factors for x and y over the duration. It has no reverse.
#include "engine/actions/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ScaleTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }

  protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float endScaleX_ = 1, endScaleY_ = 1;
    float startScaleX_ = 1, startScaleY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

}  // namespace eng
