#pragma once
// The "colorAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CColorActionInfo : public CXmlData {
  public:
    static CColorActionInfo* create();
};
