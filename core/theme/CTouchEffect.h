#pragma once
// The locker's touch-effect element. Its attributes are kept; elements inside it are ignored.
#include "core/theme/CXmlData.h"

class CTouchEffect : public CXmlData {
  public:
    static CTouchEffect* create();

  protected:
    CTouchEffect();
};
