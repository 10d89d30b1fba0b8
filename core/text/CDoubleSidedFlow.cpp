#include "core/text/CDoubleSidedFlow.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

CDoubleSidedFlow::CDoubleSidedFlow(bool touchable) : CLeftFlowLabel(touchable) {
    labelType = kLabelDoubleSideFlow;
}

CDoubleSidedFlow* CDoubleSidedFlow::create(const std::string& text, bool touchable,
                                           const std::string& fontName, float fontSize,
                                           const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CDoubleSidedFlow(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

void CDoubleSidedFlow::updateMask() {
    if (!maskBatch || !maskBatch->getTexture()) return;
    eng::Texture2D* texture = maskBatch->getTexture();
    if (!firstMask)
        firstMask = eng::Sprite::createWithTexture(texture, eng::Rect{0, 0, kHalfWidth, kHalfHeight});
    if (!secondMask)
        secondMask =
            eng::Sprite::createWithTexture(texture, eng::Rect{kHalfWidth, 0, kHalfWidth, kHalfHeight});
    // Both halves are needed, as the scale and width measured on the first are used for the second
    // too.
    if (!firstMask || !secondMask) return;
    const float height = firstMask->getContentSize().height;
    // Fits the halves to the text's height: for a text 64 high, k is 64 / 128 = 0.5 and maskWidth
    // becomes 40.
    const float k = height == 0 ? 1 : textHeight / height;
    firstMask->setScaleY(k);
    secondMask->setScaleY(k);
    maskHeight = textHeight;
    maskWidth = static_cast<int32_t>(k * firstMask->getContentSize().width);
    // Each half starts half its width outside its edge: with maskWidth 40 and textWidth 200, at x
    // = -20 and x = 220.
    firstMask->setPosition(eng::Vec2{-maskWidth * 0.5f, textHeight * 0.5f});
    secondMask->setPosition(eng::Vec2{maskWidth * 0.5f + textWidth, textHeight * 0.5f});
}

void CDoubleSidedFlow::execAnimation(float) {
    if (firstMask && secondMask) {
        const float right = maskWidth * 0.5f + textWidth, left = -maskWidth * 0.5f;
        // The test comes before the step, so a half goes one step past its limit before it wraps:
        // at 220 it still moves to 230, and the next tick puts it back at -20.
        if (firstMask->getPositionX() <= right)
            firstMask->setPositionX(firstMask->getPositionX() + kStep);
        else
            firstMask->setPositionX(left);
        if (secondMask->getPositionX() >= left)
            secondMask->setPositionX(secondMask->getPositionX() - kStep);
        else
            secondMask->setPositionX(right);
    }
    updateLabel();
}
