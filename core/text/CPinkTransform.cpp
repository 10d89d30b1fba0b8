/*
 * Turns a mask picture about the centre of the text. updateMask centres the mask, each tick
 * advances its angle, and updateLabel then renders the text image again through getTextSprite,
 * which multiplies the mask in while it is shown.
 */
#include "core/text/CPinkTransform.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

CPinkTransform::CPinkTransform(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelPinkTransform;
}

CPinkTransform::~CPinkTransform() = default;

CPinkTransform* CPinkTransform::create(const std::string& text, bool touchable, const std::string& fontName,
                                       float fontSize, const eng::Size& dimensions,
                                       eng::TextHAlignment alignment) {
    return finishCreate(new CPinkTransform(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

void CPinkTransform::startAnimation() {
    startMaskTicks();
}

void CPinkTransform::stopAnimation() {
    stopMaskTicks();
    updateLabel();
}

void CPinkTransform::updateMask() {
    if (!maskBatch || !maskBatch->getTexture()) return;
    // An existing sprite is kept along with its rotation, so a new text size only centres it
    // again.
    if (!maskSprite) maskSprite = eng::Sprite::createWithTexture(maskBatch->getTexture());
    if (!maskSprite) return;
    maskSprite->setPosition(eng::Vec2{textWidth * 0.5f, textHeight * 0.5f});
}

int32_t CPinkTransform::nextAngle(int32_t current) const {
    // The remainder wraps the angle: a sum equal to kFullTurn gives 0, so the value does not grow
    // however long the animation runs.
    return (current + kStepDegrees) % kFullTurn;
}

void CPinkTransform::execAnimation(float) {
    if (maskSprite) {
        angle = nextAngle(angle);
        maskSprite->setRotation(static_cast<float>(angle));
    }
    updateLabel();
}

eng::Sprite* CPinkTransform::getTextSprite() {
    return renderTextSprite([this] {
        if (maskShow) drawMask(maskSprite.get());
    });
}
