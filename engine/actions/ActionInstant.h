#pragma once
// An action that does its whole work in its first step (duration 0). Inside a sequence it runs
// when the sequence's time reaches it.
#include "engine/actions/Action.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return true; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

  protected:
    ActionInstant() = default;
};

}  // namespace eng
