/*
 * Creates autoreleased "colorFlowAction" records that add no state to CXmlData.
 */
#include "core/theme/CColorFlowActionInfo.h"

CColorFlowActionInfo* CColorFlowActionInfo::create() {
    return autoreleased(new CColorFlowActionInfo());
}
