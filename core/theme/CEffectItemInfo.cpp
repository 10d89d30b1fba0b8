/*
 * Creates autoreleased effect item records; clone fills a fresh one through copyAttributesTo.
 */
#include "core/theme/CEffectItemInfo.h"

CEffectItemInfo* CEffectItemInfo::create() {
    return autoreleased(new CEffectItemInfo());
}

CEffectItemInfo::CEffectItemInfo() {}

CEffectItemInfo* CEffectItemInfo::clone() const {
    CEffectItemInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
