#pragma once
// The click section of a sprite file: click items in file order.
#include "core/theme/CClickEventInfo.h"
#include "core/theme/CRecordList.h"
#include "core/theme/CXmlData.h"

#include <cstddef>

class CClickInfo : public CXmlData {
  public:
    static CClickInfo* create();

    // None is ignored.
    void addChildObject(CClickEventInfo* record);
    // None at or past the end.
    CClickEventInfo* getChildObject(std::size_t index) const;
    std::size_t getChildCount() const { return m_children.count(); }

  protected:
    CClickInfo() = default;

  private:
    CRecordList m_children;
};
