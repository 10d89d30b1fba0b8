/*
 * Hands out blank records, autoreleased and without attributes until filled.
 */
#include "core/theme/CRotationActionInfo.h"

CRotationActionInfo* CRotationActionInfo::create() {
    return autoreleased(new CRotationActionInfo());
}
