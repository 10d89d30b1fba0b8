#pragma once
// The pink transform turning the other way: anticlockwise 30° a tick (type 13).
#include "core/text/CPinkTransform.h"

class CRainbowRotation : public CPinkTransform {
  public:
    static CRainbowRotation* create(const std::string& text, bool touchable, const std::string& fontName,
                                    float fontSize, const eng::Size& dimensions,
                                    eng::TextHAlignment alignment);

  protected:
    explicit CRainbowRotation(bool touchable);
    int32_t nextAngle(int32_t current) const override;
};
