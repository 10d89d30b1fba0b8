/*
 * Slides a tiled strip of the mask picture up and down over the text. updateMask builds the strip
 * in its own render texture and wraps it in a sprite; each tick only moves that sprite and renders
 * the text image again, which multiplies the strip in. The texture is kept so that its tiles can
 * be redrawn after a context loss.
 */
#include "core/text/CMaskMoveup.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <cmath>

namespace {
// Degrees. A half turn makes like edges meet at each join: bottom to bottom, then top to top.
constexpr float kTurnedOver = 180;
}

CMaskMoveup::CMaskMoveup(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelColorMask;
}

CMaskMoveup::~CMaskMoveup() = default;

CMaskMoveup* CMaskMoveup::create(const std::string& text, bool touchable, const std::string& fontName,
                                 float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CMaskMoveup(touchable), text, fontName, fontSize, dimensions, alignment,
                        MaskAtStart::Hidden);
}

void CMaskMoveup::startAnimation() {
    startMaskTicks();
}

void CMaskMoveup::stopAnimation() {
    stopMaskTicks();
    updateLabel();
}

void CMaskMoveup::updateMask() {
    if (!maskBatch || !maskBatch->getTexture()) return;
    const eng::Size size = maskTextureSize();
    tileWidth = static_cast<int32_t>(size.width);
    tileHeight = static_cast<int32_t>(size.height);
    if (tileWidth <= 0 || tileHeight <= 0) return;
    // One tile taller than the text, which leaves room to slide: a text 100 high and a tile 40
    // high give 140.
    const int32_t stripHeight = textHeight + tileHeight;
    eng::RenderTexture* strip = eng::RenderTexture::create(tileWidth, stripHeight);
    if (!strip) return;
    redrawnAfterLoss(strip);
    // Must be set before drawStrip, which draws into m_strip and takes the height from it.
    m_strip = strip;
    drawStrip();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(strip->getTexture());
    if (!sprite) return;
    sprite->setFlipY(true);
    // Only the width is stretched to the text; the cast avoids an integer division.
    sprite->setScaleX(static_cast<float>(textWidth) / tileWidth);
    sprite->setAnchorPoint(eng::Vec2{0.5f, 1});
    sprite->setPosition(eng::Vec2{textWidth * 0.5f, static_cast<float>(textHeight)});
    stripSprite = sprite;
}

void CMaskMoveup::drawStrip() {
    if (!m_strip || !maskBatch || !maskBatch->getTexture() || tileHeight <= 0) return;
    eng::Texture2D* texture = maskBatch->getTexture();
    const auto stripHeight = static_cast<int32_t>(m_strip->getContentSize().height);
    // Rounded up so the bottom is filled: 140 / 40 gives 4 tiles, centred at 120, 80, 40 and 0,
    // the last one half outside the strip.
    const int tiles = static_cast<int>(std::ceil(static_cast<double>(stripHeight) / tileHeight));
    // Premultiplied transparent: see the text image's clear.
    m_strip->beginWithClear(0, 0, 0, 0);
    for (int i = 0; i < tiles; ++i) {
        eng::Sprite* tile = eng::Sprite::createWithTexture(texture);
        // Skips the tile rather than returning, so that end() still matches the begin.
        if (!tile) continue;
        tile->setPosition(eng::Vec2{tileWidth * 0.5f, stripHeight - tileHeight * (i + 0.5f)});
        if (i % 2 == 1) tile->setRotation(kTurnedOver);
        tile->visit();
    }
    m_strip->end();
}

void CMaskMoveup::redrawLostContent() {
    // The strip first: the text image multiplies it in.
    drawStrip();
    CLabelBase::redrawLostContent();
}

void CMaskMoveup::execAnimation(float) {
    if (stripSprite) {
        float y = stripSprite->getPositionY();
        if (movingUp) {
            y += kStep;
            // The strip's top edge turns round here: for a text 100 high and a tile 40 high it
            // runs from 100 to 140 in five ticks, then back.
            if (y >= textHeight + tileHeight) movingUp = false;
        } else {
            y -= kStep;
            if (y <= textHeight) movingUp = true;
        }
        stripSprite->setPositionY(y);
    }
    updateLabel();
}

eng::Sprite* CMaskMoveup::getTextSprite() {
    return renderTextSprite([this] {
        if (maskShow) drawMask(stripSprite.get());
    });
}
