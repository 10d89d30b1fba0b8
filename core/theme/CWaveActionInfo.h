#pragma once
// The "waveAction" element of a text description: its attributes, read by CTextXml into TextInfo.
#include "core/theme/CXmlData.h"

class CWaveActionInfo : public CXmlData {
  public:
    static CWaveActionInfo* create();
};
