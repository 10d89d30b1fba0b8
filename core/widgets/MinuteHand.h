#pragma once
// The minute hand: 6° a minute, jumping once a minute. It starts ticking when it is
// initialised, before a picture is bound.
#include "core/widgets/QMClockHand.h"

class MinuteHand : public QMClockHand {
  public:
    static MinuteHand* create();
    ~MinuteHand() override;

    bool init() override;
    int angle() const override;

  protected:
    MinuteHand() : QMClockHand(false) {}
};
