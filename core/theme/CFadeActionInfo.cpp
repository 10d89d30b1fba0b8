/*
 * Creates autoreleased "fadeAction" records that add no state to CXmlData.
 */
#include "core/theme/CFadeActionInfo.h"

CFadeActionInfo* CFadeActionInfo::create() {
    return autoreleased(new CFadeActionInfo());
}
