#pragma once
// Flips the target's visibility. It is its own reverse.
#include "engine/actions/ActionInstant.h"

namespace eng {

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    void update(float time) override;
    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;

  private:
    ToggleVisibility() = default;
};

}  // namespace eng
