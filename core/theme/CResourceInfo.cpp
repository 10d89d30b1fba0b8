/*
 * Takes in only CResourceImageInfo records through addChildObject, which is what lets
 * getChildObject downcast without a check.
 */
#include "core/theme/CResourceInfo.h"

CResourceInfo* CResourceInfo::create() {
    return autoreleased(new CResourceInfo());
}

void CResourceInfo::addChildObject(CResourceImageInfo* record) {
    m_children.add(record);
}

CResourceImageInfo* CResourceInfo::getChildObject(std::size_t index) const {
    return static_cast<CResourceImageInfo*>(m_children.get(index));
}
