#pragma once
// Blinks the target a number of times over the duration: each blink is a hidden half followed
// by a shown half. When it stops, the target's visibility is what it was at the start. Its
// reverse is the same blink.
#include "engine/actions/ActionInterval.h"

namespace eng {

class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

  private:
    Blink() = default;
    int blinks_ = 0;
    bool originalVisible_ = true;
};

}  // namespace eng
