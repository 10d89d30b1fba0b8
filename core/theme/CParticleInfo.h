#pragma once
// The "particle" element of an effect file: the particle texture ("src") and the size
// unit ("width") that the scale initializer and modifier multiply.
#include "core/theme/CXmlData.h"

class CParticleInfo : public CXmlData {
  public:
    static CParticleInfo* create();
};
