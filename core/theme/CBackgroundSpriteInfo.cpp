/*
 * Creates autoreleased parallax sprite records; clone fills a fresh one through copyAttributesTo
 * and returns it autoreleased.
 */
#include "core/theme/CBackgroundSpriteInfo.h"

CBackgroundSpriteInfo* CBackgroundSpriteInfo::create() {
    return autoreleased(new CBackgroundSpriteInfo());
}

CBackgroundSpriteInfo::CBackgroundSpriteInfo() {}

CBackgroundSpriteInfo* CBackgroundSpriteInfo::clone() const {
    CBackgroundSpriteInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
