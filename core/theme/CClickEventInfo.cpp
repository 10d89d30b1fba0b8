/*
 * Creates autoreleased click item records that add no state to CXmlData.
 */
#include "core/theme/CClickEventInfo.h"

CClickEventInfo* CClickEventInfo::create() {
    return autoreleased(new CClickEventInfo());
}

CClickEventInfo::CClickEventInfo() {}
