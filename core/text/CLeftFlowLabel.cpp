/*
 * Sweeps two mask pictures across the text from left to right. updateMask places the masks, each
 * tick moves them, and updateLabel then renders the text image again through getTextSprite, which
 * multiplies them in. Their positions carry over from tick to tick.
 */
#include "core/text/CLeftFlowLabel.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

CLeftFlowLabel::CLeftFlowLabel(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelLeftColorFlowChange;
}

CLeftFlowLabel::~CLeftFlowLabel() = default;

CLeftFlowLabel* CLeftFlowLabel::create(const std::string& text, bool touchable, const std::string& fontName,
                                       float fontSize, const eng::Size& dimensions,
                                       eng::TextHAlignment alignment) {
    return finishCreate(new CLeftFlowLabel(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

void CLeftFlowLabel::scheduleTicks() {
    schedule(
        kTimerKey, [this](float dt) { execAnimation(dt); }, animationInterval);
}

void CLeftFlowLabel::startAnimation() {
    setMaskShow(true);
    basePosition = getPosition();
    scheduleTicks();
}

void CLeftFlowLabel::stopAnimation() {
    stopMaskTicks();
    // The masks are drawn into the image, so only a new render with them hidden takes them off the
    // text.
    updateLabel();
}

void CLeftFlowLabel::ensureWholeMasks() {
    eng::Texture2D* texture = maskBatch->getTexture();
    if (!firstMask) firstMask = eng::Sprite::createWithTexture(texture);
    if (!secondMask) secondMask = eng::Sprite::createWithTexture(texture);
}

bool CLeftFlowLabel::sizeMasks() {
    if (!maskBatch || !maskBatch->getTexture()) return false;
    ensureWholeMasks();
    if (!firstMask || !secondMask) return false;
    const eng::Size size = maskTextureSize();
    // Only the height is stretched: a text 60 high and a mask 40 high give 1.5. A zero height
    // gives 1 instead of a division by zero.
    const float k = size.height == 0 ? 1 : textHeight / size.height;
    firstMask->setScaleY(k);
    secondMask->setScaleY(k);
    maskHeight = textHeight;
    maskWidth = static_cast<int32_t>(size.width);
    return true;
}

void CLeftFlowLabel::updateMask() {
    if (!sizeMasks()) return;
    // A mask 200 wide puts the centres at -100 and -300, both off the text's left edge.
    firstMask->setPosition(eng::Vec2{-maskWidth * 0.5f, textHeight * 0.5f});
    secondMask->setPosition(eng::Vec2{-maskWidth * 1.5f, textHeight * 0.5f});
}

void CLeftFlowLabel::execAnimation(float) {
    if (firstMask && secondMask) {
        // With a mask 200 wide and a text 300 wide the limit is 400. The first mask climbs from
        // -100 to 400, steps once more to 410, and the next tick returns it to -100.
        const auto limit = static_cast<float>(static_cast<int32_t>(maskWidth * 0.5f + textWidth));
        if (firstMask->getPositionX() <= limit)
            firstMask->setPositionX(firstMask->getPositionX() + kStep);
        else
            firstMask->setPositionX(-maskWidth * 0.5f);
        if (secondMask->getPositionX() > limit)
            secondMask->setPositionX(-textWidth * 0.5f);
        else
            secondMask->setPositionX(secondMask->getPositionX() + kStep);
    }
    updateLabel();
}

eng::Sprite* CLeftFlowLabel::getTextSprite() {
    return renderTextSprite([this] {
        if (!maskShow) return;
        drawMask(firstMask.get());
        drawMask(secondMask.get());
    });
}
