#pragma once
// The left flow mirrored: the masks wait right of the text and flow leftwards 10 points a
// tick. The masks show from the start and stay visible when the animation stops, where they
// were (types 2 and 8).
#include "core/text/CLeftFlowLabel.h"

class CRightFlowLabel : public CLeftFlowLabel {
  public:
    static CRightFlowLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                   float fontSize, const eng::Size& dimensions,
                                   eng::TextHAlignment alignment);

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    void updateMask() override;

  protected:
    explicit CRightFlowLabel(bool touchable);
};
