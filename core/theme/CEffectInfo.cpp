/*
 * Collects effect items in a CRecordList; getChildObject can cast statically because
 * addChildObject accepts CEffectItemInfo only.
 */
#include "core/theme/CEffectInfo.h"

CEffectInfo* CEffectInfo::create() {
    return autoreleased(new CEffectInfo());
}

void CEffectInfo::addChildObject(CEffectItemInfo* record) {
    m_children.add(record);
}

CEffectItemInfo* CEffectInfo::getChildObject(std::size_t index) const {
    return static_cast<CEffectItemInfo*>(m_children.get(index));
}
