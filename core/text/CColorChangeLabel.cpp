#include "core/text/CColorChangeLabel.h"

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

CColorChangeLabel::CColorChangeLabel(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelColorChange;
}

CColorChangeLabel::~CColorChangeLabel() = default;

CColorChangeLabel* CColorChangeLabel::create(const std::string& text, bool touchable,
                                             const std::string& fontName, float fontSize,
                                             const eng::Size& dimensions, eng::TextHAlignment alignment) {
    ENG_LOG_DEBUG("CLabel", "#### create color change label");
    return finishCreate(new CColorChangeLabel(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

const eng::Size& CColorChangeLabel::getContentSize() const {
    return ttfLabel ? ttfLabel->getContentSize() : eng::Node::getContentSize();
}

eng::Sprite* CColorChangeLabel::getBandSprite(int index) const {
    // kPlainIndex is outside the range too and gives null.
    return index >= 0 && index < kBandCount ? bandSprites[index].get() : nullptr;
}

void CColorChangeLabel::startAnimation() {
    startMaskTicks();
}

void CColorChangeLabel::stopAnimation() {
    stopMaskTicks();
    // Reset ahead of updateLabel, so the stopped label is refreshed without a band.
    bandIndex = kPlainIndex;
    updateLabel();
}

void CColorChangeLabel::updateMask() {
    if (!maskBatch || !maskBatch->getTexture()) return;
    eng::Texture2D* texture = maskBatch->getTexture();
    const eng::Size size = maskTextureSize();
    // A texture 96 high gives bands of 32, cut at y = 0, 32 and 64.
    const float bandHeight = size.height / kBandCount;
    for (int i = 0; i < kBandCount; ++i) {
        // Bands are cut once; later calls just fit them to the current text size.
        if (!bandSprites[i])
            bandSprites[i] =
                eng::Sprite::createWithTexture(texture, eng::Rect{0, i * bandHeight, size.width, bandHeight});
        eng::Sprite* band = bandSprites[i].get();
        if (!band) continue;
        // Each band is stretched over the whole text: a 100 × 32 band on a 200 × 40 text gets
        // scales 2 and 1.25.
        band->setScaleX(size.width > 0 ? textWidth / size.width : 1);
        band->setScaleY(bandHeight > 0 ? textHeight / bandHeight : 1);
        band->setPosition(eng::Vec2{textWidth * 0.5f, textHeight * 0.5f});
    }
}

void CColorChangeLabel::execAnimation(float) {
    // Counts modulo 4: from the initial 3 the first tick gives 0, then 1, 2 and 3 again.
    bandIndex = (bandIndex + 1) % (kBandCount + 1);
    updateLabel();
}

eng::Sprite* CColorChangeLabel::getTextSprite() {
    return renderTextSprite([this] {
        // The index test keeps the plain step, 3, from reading past the end of bandSprites.
        if (maskShow && bandIndex < kBandCount) drawMask(bandSprites[bandIndex].get());
    });
}
