/*
 * Slides two mask sprites leftwards over the text, one step a tick, and sends each back to the
 * right once it has left the text. updateMask lays them out side by side, and execAnimation then
 * moves each on its own.
 */
#include "core/text/CRightFlowLabel.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

CRightFlowLabel::CRightFlowLabel(bool touchable) : CLeftFlowLabel(touchable) {
    labelType = kLabelRightColorFlowChange;
}

CRightFlowLabel* CRightFlowLabel::create(const std::string& text, bool touchable, const std::string& fontName,
                                         float fontSize, const eng::Size& dimensions,
                                         eng::TextHAlignment alignment) {
    return finishCreate(new CRightFlowLabel(touchable), text, fontName, fontSize, dimensions, alignment);
}

void CRightFlowLabel::startAnimation() {
    basePosition = getPosition();
    scheduleTicks();
}

void CRightFlowLabel::stopAnimation() {
    unschedule(kTimerKey);
    setPosition(basePosition);
}

void CRightFlowLabel::updateMask() {
    if (!sizeMasks()) return;
    // With a mask 200 wide and text 300 wide the centres start at 400 and 600, so the first mask's
    // left side touches the text's right end.
    firstMask->setPosition(eng::Vec2{maskWidth * 0.5f + textWidth, textHeight * 0.5f});
    secondMask->setPosition(eng::Vec2{maskWidth * 1.5f + textWidth, textHeight * 0.5f});
}

void CRightFlowLabel::execAnimation(float) {
    if (firstMask && secondMask) {
        // A centre left of this has its mask wholly past the text's left end. For those widths the
        // edge is -100: a mask at -100 still steps to -110, and the next tick puts it at 400.
        const auto edge = static_cast<float>(static_cast<int32_t>(-maskWidth * 0.5f));
        const float restart = maskWidth * 0.5f + textWidth;
        if (firstMask->getPositionX() >= edge)
            firstMask->setPositionX(firstMask->getPositionX() - kStep);
        else
            firstMask->setPositionX(restart);
        if (secondMask->getPositionX() < edge)
            secondMask->setPositionX(restart);
        else
            secondMask->setPositionX(secondMask->getPositionX() - kStep);
    }
    updateLabel();
}
