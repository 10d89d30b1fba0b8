#pragma once
// The locker's decorations section: sprite, effect and text items in file order. Read an
// item's kind with CDecorationFlag::decorationKindOf to know its class.
#include "core/theme/CRecordList.h"
#include "core/theme/CXmlData.h"

#include <cstddef>

class CDecorationInfo : public CXmlData {
  public:
    static CDecorationInfo* create();

    // None is ignored.
    void addChildObject(CXmlData* record);
    // None at or past the end.
    CXmlData* getChildObject(std::size_t index) const;
    std::size_t getChildCount() const { return m_children.count(); }

  protected:
    CDecorationInfo() = default;

  private:
    CRecordList m_children;
};
