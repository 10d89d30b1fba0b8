#pragma once
// One click item of a sprite file, played in turn on successive clicks: "type", "src",
// the frame range, "eachDuration", "loopCount", "link", "triggerModel", "stopmodify".
#include "core/theme/CXmlData.h"

class CClickEventInfo : public CXmlData {
  public:
    static CClickEventInfo* create();

  protected:
    CClickEventInfo();
};
