#pragma once
// The locker's effects section: the effect items in file order.
#include "core/theme/CEffectItemInfo.h"
#include "core/theme/CRecordList.h"
#include "core/theme/CXmlData.h"

#include <cstddef>

class CEffectInfo : public CXmlData {
  public:
    static CEffectInfo* create();

    // None is ignored.
    void addChildObject(CEffectItemInfo* record);
    // None at or past the end.
    CEffectItemInfo* getChildObject(std::size_t index) const;
    std::size_t getChildCount() const { return m_children.count(); }

  protected:
    CEffectInfo() = default;

  private:
    CRecordList m_children;
};
