#pragma once
// The two halves of the mask picture (each 80 × 128) cross the text in opposite directions:
// the left half flows rightwards from the left edge, the right half leftwards from the right
// edge, 10 points a tick (type 9).
#include "core/text/CLeftFlowLabel.h"

class CDoubleSidedFlow : public CLeftFlowLabel {
  public:
    static constexpr float kHalfWidth = 80;
    static constexpr float kHalfHeight = 128;

    static CDoubleSidedFlow* create(const std::string& text, bool touchable, const std::string& fontName,
                                    float fontSize, const eng::Size& dimensions,
                                    eng::TextHAlignment alignment);

    void execAnimation(float dt) override;
    void updateMask() override;

  protected:
    explicit CDoubleSidedFlow(bool touchable);
};
