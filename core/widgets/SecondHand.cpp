/*
 * Creates the second hand and derives its angle from the second last read.
 */
#include "core/widgets/SecondHand.h"

SecondHand* SecondHand::create() {
    auto* hand = new SecondHand();
    if (!hand->init()) {
        delete hand;
        return nullptr;
    }
    hand->autorelease();
    return hand;
}

SecondHand::~SecondHand() = default;

bool SecondHand::init() {
    return QMClockHand::init();
}

int SecondHand::angle() const {
    // Second 15 gives 90°; a leap second, 60, gives 360°, again pointing to 12.
    return 6 * m_iSecond;
}
