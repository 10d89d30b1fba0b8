/*
 * Creates autoreleased physics-body records that add no state to CXmlData.
 */
#include "core/theme/CB2BodyDefInfo.h"

CB2BodyDefInfo* CB2BodyDefInfo::create() {
    return autoreleased(new CB2BodyDefInfo());
}

CB2BodyDefInfo::CB2BodyDefInfo() {}
