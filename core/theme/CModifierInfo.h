#pragma once
// The "modify" section of an effect file: its items in file order.
#include "core/theme/CRecordList.h"
#include "core/theme/CXmlData.h"

#include <cstddef>

class CModifierInfo : public CXmlData {
  public:
    static CModifierInfo* create();

    // None is ignored.
    void addChildObject(CXmlData* record) { m_children.add(record); }
    // None at or past the end: readers walk from index 0 until none.
    CXmlData* getChildObject(std::size_t index) const { return m_children.get(index); }
    std::size_t getChildCount() const { return m_children.count(); }

  private:
    CRecordList m_children;
};
