/*
 * Holds decoration items of mixed classes, so they go in and come out as plain CXmlData.
 */
#include "core/theme/CDecorationInfo.h"

CDecorationInfo* CDecorationInfo::create() {
    return autoreleased(new CDecorationInfo());
}

void CDecorationInfo::addChildObject(CXmlData* record) {
    m_children.add(record);
}

CXmlData* CDecorationInfo::getChildObject(std::size_t index) const {
    return m_children.get(index);
}
