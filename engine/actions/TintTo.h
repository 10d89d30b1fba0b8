#pragma once
// Changes the target's colour from its current value to a given one over the duration. It has
// no reverse.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace eng {

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }

  private:
    TintTo() = default;
    Color3B to_;
    Color3B from_;
};

}  // namespace eng
