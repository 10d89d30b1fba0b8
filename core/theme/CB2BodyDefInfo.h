#pragma once
// The physics-body element of a sprite file: kept with its attributes, read by nothing.
#include "core/theme/CXmlData.h"

class CB2BodyDefInfo : public CXmlData {
  public:
    static CB2BodyDefInfo* create();

  protected:
    CB2BodyDefInfo();
};
