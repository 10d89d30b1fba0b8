/*
 * Creates and clones text decorations; the constructor sets the kind, so a clone has it before its
 * attributes are copied.
 */
#include "core/theme/CDecorationTextInfo.h"

CDecorationTextInfo* CDecorationTextInfo::create() {
    return autoreleased(new CDecorationTextInfo());
}

CDecorationTextInfo::CDecorationTextInfo() : CDecorationFlag(kDecorationText) {}

CDecorationTextInfo* CDecorationTextInfo::clone() const {
    CDecorationTextInfo* copy = create();
    copyAttributesTo(copy);
    return copy;
}
