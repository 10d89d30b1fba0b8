#pragma once
// A path point of a modifier: attributes "x" and "y".
#include "core/theme/CXmlData.h"

class CModifierPointInfo : public CXmlData {
  public:
    static CModifierPointInfo* create();

  protected:
    CModifierPointInfo();
};
