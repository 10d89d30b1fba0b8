/*
 * Holds a single battery reading for the process, created on first use.
 */
#include "core/services/CBatteryState.h"

CBatteryState& CBatteryState::shared() {
    static CBatteryState state;
    return state;
}

void CBatteryState::set(int level, bool charging) {
    m_iLevel = level;
    m_bCharging = charging;
}
