#pragma once
// Changes the target's opacity from its current value to a given one over the duration. It
// has no reverse.
#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace eng {

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }

  private:
    FadeTo() = default;
    uint8_t toOpacity_ = 255;
    uint8_t fromOpacity_ = 255;
};

}  // namespace eng
