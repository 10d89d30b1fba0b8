#pragma once
// Adds signed amounts to the target's colour channels over the duration (each channel stays
// within 0..255). The reverse adds the negated amounts.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace eng {

class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

  private:
    TintBy() = default;
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B from_;
};

}  // namespace eng
