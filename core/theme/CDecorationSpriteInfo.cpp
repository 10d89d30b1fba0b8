/*
 * Creates and clones sprite decorations; a clone gets its kind from the constructor that create()
 * runs, not from the copied attributes.
 */
#include "core/theme/CDecorationSpriteInfo.h"

CDecorationSpriteInfo* CDecorationSpriteInfo::create() {
    return autoreleased(new CDecorationSpriteInfo());
}

CDecorationSpriteInfo::CDecorationSpriteInfo() : CDecorationFlag(kDecorationSprite) {}

CDecorationSpriteInfo* CDecorationSpriteInfo::clone() const {
    CDecorationSpriteInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
