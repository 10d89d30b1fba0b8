#pragma once
// Hides the target: its opacity goes from 255 to 0 over the duration, whatever it was before. The reverse is
// a fade in of the same duration.
#include "engine/actions/ActionInterval.h"

namespace eng {

class FadeOut : public ActionInterval {
  public:
    static FadeOut* create(float duration);
    void update(float time) override;
    FadeOut* clone() const override;
    ActionInterval* reverse() const override;

  private:
    FadeOut() = default;
};

}  // namespace eng
