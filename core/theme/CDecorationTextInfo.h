#pragma once
// A text decoration: registry "name", animation "src", "content", "fontsize",
// "fontname" and position. "width" and "height" are the locker root's design size.
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CXmlData.h"

class CDecorationTextInfo : public CXmlData, public CDecorationFlag {
  public:
    static CDecorationTextInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CDecorationTextInfo* clone() const;

  protected:
    CDecorationTextInfo();
};
