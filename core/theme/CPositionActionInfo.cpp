/*
 * Hands out blank records, autoreleased and without attributes until filled.
 */
#include "core/theme/CPositionActionInfo.h"

CPositionActionInfo* CPositionActionInfo::create() {
    return autoreleased(new CPositionActionInfo());
}
