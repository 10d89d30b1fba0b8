#pragma once
// A sprite decoration: a sprite directory in "src", position, registry "name" and
// "globalEffect" ("Ripple" makes it the ripple touch effect). "width" and "height" are the
// locker root's design size.
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CXmlData.h"

class CDecorationSpriteInfo : public CXmlData, public CDecorationFlag {
  public:
    static CDecorationSpriteInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CDecorationSpriteInfo* clone() const;

  protected:
    CDecorationSpriteInfo();
};
