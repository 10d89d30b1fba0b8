#pragma once
// An owned, ordered list of records as the list-holding records keep them: appending none is
// ignored, and a get at or past the end yields none, so readers walk from index 0 until none.
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

#include <cstddef>

class CXmlData;

class CRecordList {
  public:
    CRecordList();

    void add(CXmlData* record);
    CXmlData* get(std::size_t index) const;
    std::size_t count() const { return m_pItems->count(); }
    void clear() { m_pItems->removeAllObjects(); }

  private:
    eng::RefPtr<eng::Array> m_pItems;
};
