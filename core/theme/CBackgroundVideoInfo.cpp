/*
 * Creates autoreleased video records; clone fills a fresh one through copyAttributesTo and returns
 * it autoreleased.
 */
#include "core/theme/CBackgroundVideoInfo.h"

CBackgroundVideoInfo* CBackgroundVideoInfo::create() {
    return autoreleased(new CBackgroundVideoInfo());
}

CBackgroundVideoInfo::CBackgroundVideoInfo() {}

CBackgroundVideoInfo* CBackgroundVideoInfo::clone() const {
    CBackgroundVideoInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
