/*
 * Collects click items in a CRecordList; getChildObject can cast statically because addChildObject
 * accepts CClickEventInfo only.
 */
#include "core/theme/CClickInfo.h"

CClickInfo* CClickInfo::create() {
    return autoreleased(new CClickInfo());
}

void CClickInfo::addChildObject(CClickEventInfo* record) {
    m_children.add(record);
}

CClickEventInfo* CClickInfo::getChildObject(std::size_t index) const {
    return static_cast<CClickEventInfo*>(m_children.get(index));
}
