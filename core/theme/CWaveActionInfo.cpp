/*
 * Creates the autoreleased record that holds a wave action's attributes.
 */
#include "core/theme/CWaveActionInfo.h"

CWaveActionInfo* CWaveActionInfo::create() {
    return autoreleased(new CWaveActionInfo());
}
