/*
 * Supplies the minute hand's angle and starts its ticks, but only after the base initialisation
 * succeeds.
 */
#include "core/widgets/MinuteHand.h"

MinuteHand* MinuteHand::create() {
    auto* hand = new MinuteHand();
    if (!hand->init()) {
        delete hand;
        return nullptr;
    }
    hand->autorelease();
    return hand;
}

MinuteHand::~MinuteHand() = default;

bool MinuteHand::init() {
    if (!QMClockHand::init()) return false;
    scheduleTicks();
    return true;
}

int MinuteHand::angle() const {
    // Minute 45 gives 270.
    return 6 * m_iMinute;
}
