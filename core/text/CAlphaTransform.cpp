#include "core/text/CAlphaTransform.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

CAlphaTransform::CAlphaTransform(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelOpacityMask;
}

CAlphaTransform::~CAlphaTransform() = default;

CAlphaTransform* CAlphaTransform::create(const std::string& text, bool touchable, const std::string& fontName,
                                         float fontSize, const eng::Size& dimensions,
                                         eng::TextHAlignment alignment) {
    return finishCreate(new CAlphaTransform(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

void CAlphaTransform::startAnimation() {
    startMaskTicks();
}

void CAlphaTransform::stopAnimation() {
    stopMaskTicks();
    updateLabel();
}

void CAlphaTransform::updateMask() {
    if (!maskBatch || !maskBatch->getTexture()) return;
    if (!maskSprite) maskSprite = eng::Sprite::createWithTexture(maskBatch->getTexture());
    if (!maskSprite) return;
    const float width = maskSprite->getContentSize().width;
    // A text 300 wide over a mask 100 wide gives a scale of 3; a mask of no width keeps 1 to avoid
    // dividing by zero.
    maskSprite->setScaleX(width == 0 ? 1 : textWidth / width);
    // With the anchor at the bottom centre, y is the mask's lower edge, so y = textHeight puts it
    // wholly above the text.
    maskSprite->setAnchorPoint(eng::Vec2{0.5f, 0});
    maskSprite->setPosition(eng::Vec2{textWidth * 0.5f, static_cast<float>(textHeight)});
}

void CAlphaTransform::execAnimation(float) {
    if (maskSprite) {
        const auto bottom = -static_cast<float>(static_cast<int32_t>(maskSprite->getContentSize().height));
        // With textHeight 40 and a mask 20 high, y runs 40, 32 and so on to -16 and -24; the next
        // tick finds -24 below -20 and goes back to 40.
        if (maskSprite->getPositionY() >= bottom)
            maskSprite->setPositionY(maskSprite->getPositionY() - kStep);
        else
            maskSprite->setPositionY(static_cast<float>(textHeight));
    }
    updateLabel();
}

eng::Sprite* CAlphaTransform::getTextSprite() {
    return renderTextSprite([this] {
        if (maskShow) drawMask(maskSprite.get());
    });
}
