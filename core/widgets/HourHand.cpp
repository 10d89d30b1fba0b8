/*
 * Derives the hour hand's angle from the base class's hour and minute.
 */
#include "core/widgets/HourHand.h"

HourHand* HourHand::create() {
    auto* hand = new HourHand();
    if (!hand->init()) {
        delete hand;
        return nullptr;
    }
    hand->autorelease();
    return hand;
}

HourHand::~HourHand() = default;

bool HourHand::init() {
    return QMClockHand::init();
}

int HourHand::angle() const {
    // Integer division makes the 12-minute steps: 15:40 gives 450 + 18, less 360, so 108.
    int degrees = 30 * m_iHour + 6 * ((6 * m_iMinute) / 72);
    if (m_iHour > 12) degrees -= 360;
    return degrees;
}
