#pragma once
// The "colorFlowAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CColorFlowActionInfo : public CXmlData {
  public:
    static CColorFlowActionInfo* create();
};
