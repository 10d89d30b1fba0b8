#pragma once
// The "positionAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CPositionActionInfo : public CXmlData {
  public:
    static CPositionActionInfo* create();
};
