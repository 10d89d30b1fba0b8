/*
 * Creates and clones effect decorations; a clone gets its kind from the constructor that create()
 * runs, not from the copied attributes.
 */
#include "core/theme/CDecorationEffectInfo.h"

CDecorationEffectInfo* CDecorationEffectInfo::create() {
    return autoreleased(new CDecorationEffectInfo());
}

CDecorationEffectInfo::CDecorationEffectInfo() : CDecorationFlag(kDecorationEffect) {}

CDecorationEffectInfo* CDecorationEffectInfo::clone() const {
    CDecorationEffectInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
