#pragma once
// One initializer of an effect file: start values of new particles. Its "type" (not its
// element name) says which; an item of an unknown type is kept here and skipped by the builder.
#include "core/theme/CXmlData.h"

class CInitializeItemInfo : public CXmlData {
  public:
    static CInitializeItemInfo* create();
};
