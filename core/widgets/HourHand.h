#pragma once
// The hour hand: 30° an hour and 6° more every 12 minutes; past noon 360° less, so 12:00 reads
// 360° and 13:00 30°.
#include "core/widgets/QMClockHand.h"

class HourHand : public QMClockHand {
  public:
    static HourHand* create();
    ~HourHand() override;

    bool init() override;
    int angle() const override;

  protected:
    HourHand() : QMClockHand(true) {}
};
