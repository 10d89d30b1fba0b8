/*
 * Gives the shared hand its seconds-based angle and lets bindSprite start the ticking.
 */
#pragma once
// The second hand: 6° a second.
#include "core/widgets/QMClockHand.h"

class SecondHand : public QMClockHand {
  public:
    static SecondHand* create();
    ~SecondHand() override;

    bool init() override;
    int angle() const override;

  protected:
    SecondHand() : QMClockHand(true) {}
};
