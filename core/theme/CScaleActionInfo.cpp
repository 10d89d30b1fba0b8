/*
 * Hands out blank records, autoreleased and without attributes until filled.
 */
#include "core/theme/CScaleActionInfo.h"

CScaleActionInfo* CScaleActionInfo::create() {
    return autoreleased(new CScaleActionInfo());
}
