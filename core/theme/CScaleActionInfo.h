#pragma once
// The "scaleAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CScaleActionInfo : public CXmlData {
  public:
    static CScaleActionInfo* create();
};
