/*
 * Supplies the type, the factory and the backward step; the mask, the angle and the animation are
 * inherited from CPinkTransform.
 */
#include "core/text/CRainbowRotation.h"

CRainbowRotation::CRainbowRotation(bool touchable) : CPinkTransform(touchable) {
    labelType = kLabelRainbowRotation;
}

CRainbowRotation* CRainbowRotation::create(const std::string& text, bool touchable,
                                           const std::string& fontName, float fontSize,
                                           const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CRainbowRotation(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

// In C++ the remainder takes the sign of the dividend, so -330 - 30 = -360 gives 0.
int32_t CRainbowRotation::nextAngle(int32_t current) const {
    // Truncating remainder: 0, -30, ..., -330, 0.
    return (current - kStepDegrees) % kFullTurn;
}
