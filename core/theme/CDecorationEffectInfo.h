#pragma once
// An effect decoration: the attributes of an effect item; the built effect joins the
// decorations. "width" and "height" are the locker root's design size.
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CXmlData.h"

class CDecorationEffectInfo : public CXmlData, public CDecorationFlag {
  public:
    static CDecorationEffectInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CDecorationEffectInfo* clone() const;

  protected:
    CDecorationEffectInfo();
};
