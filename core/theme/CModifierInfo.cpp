/*
 * Hands out empty lists already autoreleased; whoever keeps one must hold a reference.
 */
#include "core/theme/CModifierInfo.h"

CModifierInfo* CModifierInfo::create() {
    return autoreleased(new CModifierInfo());
}
