#pragma once
// One sprite of a parallax background: a sprite directory in "src", built only when
// "fitHeight" is non-empty, fitted to "width" and "height".
#include "core/theme/CXmlData.h"

class CBackgroundSpriteInfo : public CXmlData {
  public:
    static CBackgroundSpriteInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CBackgroundSpriteInfo* clone() const;

  protected:
    CBackgroundSpriteInfo();
};
