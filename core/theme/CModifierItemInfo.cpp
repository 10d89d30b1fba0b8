/*
 * Hands out blank records already autoreleased; the parser fills in attributes afterwards.
 */
#include "core/theme/CModifierItemInfo.h"

CModifierItemInfo* CModifierItemInfo::create() {
    return autoreleased(new CModifierItemInfo());
}
