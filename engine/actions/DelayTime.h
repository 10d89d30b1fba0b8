#pragma once
// Does nothing for its duration; a pause inside a sequence. It is its own reverse.
#include "engine/actions/ActionInterval.h"

namespace eng {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

  private:
    DelayTime() = default;
};

}  // namespace eng
