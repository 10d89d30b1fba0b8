/*
 * Creates autoreleased image records; clone fills a fresh one through copyAttributesTo, so the
 * copy is autoreleased too.
 */
#include "core/theme/CBackgroundImageInfo.h"

CBackgroundImageInfo* CBackgroundImageInfo::create() {
    return autoreleased(new CBackgroundImageInfo());
}

CBackgroundImageInfo::CBackgroundImageInfo() {}

CBackgroundImageInfo* CBackgroundImageInfo::clone() const {
    CBackgroundImageInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
