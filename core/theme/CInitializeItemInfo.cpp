/*
 * Creates autoreleased initializer item records that add no state to CXmlData.
 */
#include "core/theme/CInitializeItemInfo.h"

CInitializeItemInfo* CInitializeItemInfo::create() {
    return autoreleased(new CInitializeItemInfo());
}
