/*
 * Outside code gets its points from create(), since the constructor is protected.
 */
#include "core/theme/CModifierPointInfo.h"

CModifierPointInfo* CModifierPointInfo::create() {
    return autoreleased(new CModifierPointInfo());
}

CModifierPointInfo::CModifierPointInfo() {}
