#pragma once
// Shows the target: its opacity goes from 0 to 255 over the duration, whatever it was before. The reverse is
// a fade out of the same duration.
#include "engine/actions/ActionInterval.h"

namespace eng {

class FadeIn : public ActionInterval {
  public:
    static FadeIn* create(float duration);
    void update(float time) override;
    FadeIn* clone() const override;
    ActionInterval* reverse() const override;

  private:
    FadeIn() = default;
};

}  // namespace eng
