#pragma once
// One picture of an image background: "src", the fitting size "width" and "height",
// and "x" for a picture smaller than the screen.
#include "core/theme/CXmlData.h"

class CBackgroundImageInfo : public CXmlData {
  public:
    static CBackgroundImageInfo* create();
    // Same class, diy flag and relation path, and a new string for every attribute.
    CBackgroundImageInfo* clone() const;

  protected:
    CBackgroundImageInfo();
};
