/*
 * Only CXmlData records enter through add, which is what makes the unchecked cast in get valid.
 */
#include "core/theme/CRecordList.h"

#include "core/theme/CXmlData.h"

CRecordList::CRecordList() : m_pItems(eng::Array::create()) {}

void CRecordList::add(CXmlData* record) {
    if (record) m_pItems->addObject(record);
}

CXmlData* CRecordList::get(std::size_t index) const {
    return static_cast<CXmlData*>(m_pItems->objectAtIndex(index));
}
