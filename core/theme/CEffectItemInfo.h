#pragma once
// One effect of the locker's effects section: a ".plist" particle file or an effect
// directory in "src", with position, scale, "globalEffect" and "positionType".
#include "core/theme/CXmlData.h"

class CEffectItemInfo : public CXmlData {
  public:
    static CEffectItemInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CEffectItemInfo* clone() const;

  protected:
    CEffectItemInfo();
};
