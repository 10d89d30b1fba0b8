#pragma once
// The "rotationAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CRotationActionInfo : public CXmlData {
  public:
    static CRotationActionInfo* create();
};
