#pragma once
// One resource of a sprite file: an image, a grid animation or a composite part, by the
// sprite's "type" and the item's "as".
#include "core/theme/CXmlData.h"

class CResourceImageInfo : public CXmlData {
  public:
    static CResourceImageInfo* create();

  protected:
    CResourceImageInfo();
};
