#pragma once
// The "fadeAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CFadeActionInfo : public CXmlData {
  public:
    static CFadeActionInfo* create();
};
