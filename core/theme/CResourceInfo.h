#pragma once
// The resource section of a sprite file: resource items in file order.
#include "core/theme/CRecordList.h"
#include "core/theme/CResourceImageInfo.h"
#include "core/theme/CXmlData.h"

#include <cstddef>

class CResourceInfo : public CXmlData {
  public:
    static CResourceInfo* create();

    // None is ignored.
    void addChildObject(CResourceImageInfo* record);
    // None at or past the end.
    CResourceImageInfo* getChildObject(std::size_t index) const;
    std::size_t getChildCount() const { return m_children.count(); }

  protected:
    CResourceInfo() = default;

  private:
    CRecordList m_children;
};
