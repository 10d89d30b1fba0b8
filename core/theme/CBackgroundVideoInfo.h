#pragma once
// The video item of a "Video" background. Its "width" and "height" are always the locker
// root's, written over its own when it is read.
#include "core/theme/CXmlData.h"

class CBackgroundVideoInfo : public CXmlData {
  public:
    static CBackgroundVideoInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CBackgroundVideoInfo* clone() const;

  protected:
    CBackgroundVideoInfo();
};
