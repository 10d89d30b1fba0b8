/*
 * Creates autoreleased "colorAction" records that add no state to CXmlData.
 */
#include "core/theme/CColorActionInfo.h"

CColorActionInfo* CColorActionInfo::create() {
    return autoreleased(new CColorActionInfo());
}
