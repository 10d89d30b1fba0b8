#pragma once
// One modifier of an effect file: how particles change over their life. Its "type" says
// which; an item of an unknown type is kept here and skipped by the builder.
#include "core/theme/CXmlData.h"

class CModifierItemInfo : public CXmlData {
  public:
    static CModifierItemInfo* create();
};
