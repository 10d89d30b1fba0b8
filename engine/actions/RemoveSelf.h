#pragma once
// Removes the target from its parent with clean-up (its actions and timers stop). Its reverse does the same.
#include "engine/actions/ActionInstant.h"

namespace eng {

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void update(float time) override;
    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override;

  private:
    RemoveSelf() = default;
};

}  // namespace eng
