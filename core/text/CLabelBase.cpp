#include "core/text/CLabelBase.h"

#include "core/services/CHostServices.h"
#include "core/text/CEffectAdapter.h"

#include "engine/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The text image's background: white with no alpha. The engine's render textures hold
// premultiplied colour, so the clear is premultiplied too; written as it reads, the white
// would show as a box around the text wherever the image is blended.
constexpr float kClearRed = 255, kClearGreen = 255, kClearBlue = 255, kClearAlpha = 0;

// Clamps each channel to 0..1 before multiplying by alpha. The clear colour above, 255 with alpha
// 0, becomes 1 and then 1 * 0 = 0, so the texture starts as transparent black.
void beginWithPremultipliedClear(eng::RenderTexture* texture, float r, float g, float b, float a) {
    const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const float alpha = unit(a);
    texture->beginWithClear(unit(r) * alpha, unit(g) * alpha, unit(b) * alpha, alpha);
}

CLabelBase::PositionObserver& positionObserver() {
    static CLabelBase::PositionObserver observer;
    return observer;
}

}  // namespace

CLabelBase::CLabelBase(bool touchable)
    : touchable(touchable), m_selfLink(std::make_shared<CLabelBase*>(this)) {}

CLabelBase::~CLabelBase() {
    // A label destroyed on stage has had no onExit; the delegate base unregisters it anyway.
    *m_selfLink = nullptr;
    releaseTextTarget();
}

CLabelBase* CLabelBase::create(const std::string& text, bool touchable, const std::string& fontName,
                               float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CLabelBase(touchable), text, fontName, fontSize, dimensions, alignment);
}

// Takes size and dimensions as already scaled and measured, unlike setFontSize, which scales what
// it is given. The members are set before updateLabel, which does nothing without a TTF label.
bool CLabelBase::initWithString(const std::string& string, const std::string& name, float size,
                                const eng::Size& dimensions, eng::TextHAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    eng::LabelTTF* label = eng::LabelTTF::create(string, name, size, dimensions, alignment);
    if (!label) return false;
    ttfLabel = label;
    text = string;
    fontName = name;
    fontSize = size;
    updateLabel();
    return true;
}

// Passing getFontSize() back in would scale it a second time, as fontSize holds the scaled value.
void CLabelBase::setFontSize(float size) {
    if (!ttfLabel) return;
    const float scaled = CEffectAdapter::AnalysisFontsize(size);
    const eng::Size dimensions = CEffectAdapter::AnalysisDimensions(text, fontName, scaled);
    ttfLabel->setFontSize(scaled);
    ttfLabel->setDimensions(dimensions);
    fontSize = scaled;
    updateLabel();
}

void CLabelBase::setString(const std::string& string) {
    if (!ttfLabel) return;
    // Measured with the new string before anything is stored; the wrap width depends on text, font
    // and size together, so each of the three setters works it out again.
    const eng::Size dimensions = CEffectAdapter::AnalysisDimensions(string, fontName, fontSize);
    ttfLabel->setString(string);
    ttfLabel->setDimensions(dimensions);
    text = string;
    updateLabel();
}

void CLabelBase::setFontName(const std::string& name) {
    if (!ttfLabel) return;
    const eng::Size dimensions = CEffectAdapter::AnalysisDimensions(text, name, fontSize);
    ttfLabel->setFontName(name);
    ttfLabel->setDimensions(dimensions);
    fontName = name;
    updateLabel();
}

void CLabelBase::startAnimation() {
    basePosition = getPosition();
}

void CLabelBase::stopAnimation() {
    setPosition(basePosition);
}

void CLabelBase::execAnimation(float) {}

namespace {
constexpr const char* kMaskTimerKey = "execAnimation";
}

// The position is recorded before the first tick can move the label. The interval is read when the
// timer is scheduled, so a running timer keeps its old one.
void CLabelBase::startMaskTicks() {
    setMaskShow(true);
    basePosition = getPosition();
    schedule(
        kMaskTimerKey, [this](float dt) { execAnimation(dt); }, animationInterval);
}

// The timer goes first, under the key it was scheduled with, so no later tick moves the label away
// from its resting place.
void CLabelBase::stopMaskTicks() {
    unschedule(kMaskTimerKey);
    setPosition(basePosition);
    setMaskShow(false);
}

// On failure the previous mask batch stays in use. On success updateMask lets the style fit its
// masks to the new picture, but the text image is not rendered here.
bool CLabelBase::setMask(const std::string& path) {
    if (path.empty()) return false;
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create(path, kMaskBatchCapacity);
    if (!batch) return false;
    maskBatch = batch;
    updateMask();
    return true;
}

void CLabelBase::setAnimationInterval(float seconds) {
    animationInterval = seconds;
}

// A window without width gives 0 instead of a division by zero.
float CLabelBase::getXPosition() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    return window.width > 0 ? getPositionX() / window.width : 0;
}

float CLabelBase::getYPosition() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    return window.height > 0 ? getPositionY() / window.height : 0;
}

void CLabelBase::updateLabel() {
    if (!ttfLabel) return;
    const eng::Size size = ttfLabel->getContentSize();
    // The size is stored and the masks are rebuilt before getTextSprite runs, since the render
    // uses both: the stored size picks the texture, and the masks are drawn over the text.
    if (size.width != static_cast<float>(textWidth) || size.height != static_cast<float>(textHeight)) {
        textWidth = static_cast<int32_t>(size.width);
        textHeight = static_cast<int32_t>(size.height);
        updateMask();
    }
    eng::Sprite* image = getTextSprite();
    // With nothing rendered, the child already on show stays in place.
    if (!image) return;
    image->setPosition(eng::Vec2{0, 0});
    // A GL render texture has its first row at the bottom, so the image is flipped to show the
    // text upright.
    image->setFlipY(true);
    // Drawn again in place: the image already shows the new text.
    if (image == getTextImage()) return;
    // Reached when the image is a new sprite, so the one for the old texture has to leave the tag
    // first; getTextImage finds the image by that tag.
    removeChildByTag(kTextSpriteTag);
    addChild(image, kTextSpriteZOrder, kTextSpriteTag);
}

void CLabelBase::updateMask() {}

eng::Sprite* CLabelBase::getTextSprite() {
    return renderTextSprite(nullptr);
}

eng::RenderTexture* CLabelBase::textTargetFor(int width, int height) {
    const eng::Size size{static_cast<float>(width), static_cast<float>(height)};
    if (m_textTarget && m_textTarget->getContentSize() == size) return m_textTarget.get();
    releaseTextTarget();
    eng::RenderTexture* target = eng::RenderTexture::create(width, height);
    if (!target) return nullptr;
    redrawnAfterLoss(target);
    m_textTarget = target;
    return target;
}

void CLabelBase::redrawnAfterLoss(eng::RenderTexture* target) {
    // Reading every render back (to survive a context loss) cost more than the render itself.
    target->setKeepContent(false);
    target->getTexture()->setRecreateFunction([link = m_selfLink](eng::Texture2D*) {
        // Drawn at the next visit: the pictures it draws may not have come back yet.
        if (CLabelBase* label = *link) label->m_textLost = true;
        eng::Director::setNeedsRedraw();
    });
}

void CLabelBase::redrawLostContent() {
    // The returned sprite is not needed: at an unchanged size the text is drawn into the texture
    // that the text image already shows.
    getTextSprite();
}

void CLabelBase::releaseTextTarget() {
    if (!m_textTarget) return;
    eng::Texture2D* texture = m_textTarget->getTexture();
    eng::Sprite* shown = getTextImage();
    const bool showsIt = shown && shown->getTexture() == texture;
    // The render texture and its own sprite hold the texture; so does the text image showing it.
    const unsigned ownHolds = 2 + (showsIt ? 1 : 0);
    const bool heldElsewhere = m_textTarget->getReferenceCount() > 1 ||
                               texture->getReferenceCount() > ownHolds ||
                               (showsIt && shown->getReferenceCount() > 1);
    if (heldElsewhere) m_textTarget->keepCurrentContent();
    texture->setRecreateFunction(nullptr);
    m_textTarget = nullptr;
}

void CLabelBase::visit() {
    if (m_textLost && isVisible()) {
        m_textLost = false;
        redrawLostContent();
    }
    eng::Node::visit();
}

eng::Sprite* CLabelBase::renderTextSprite(const std::function<void()>& drawMasks) {
    if (textWidth <= 0 || textHeight <= 0) return nullptr;
    eng::RenderTexture* target = textTargetFor(textWidth, textHeight);
    if (!target) return nullptr;
    beginWithPremultipliedClear(target, kClearRed, kClearGreen, kClearBlue, kClearAlpha);
    if (ttfLabel) {
        ttfLabel->setPosition(eng::Vec2{textWidth * 0.5f, textHeight * 0.5f});
        ttfLabel->visit();
    }
    if (drawMasks) drawMasks();
    target->end();
    ++m_textRenders;
    eng::Texture2D* texture = target->getTexture();
    if (eng::Sprite* shown = getTextImage(); shown && shown->getTexture() == texture) return shown;
    return eng::Sprite::createWithTexture(texture);
}

void CLabelBase::drawMask(eng::Sprite* mask) {
    if (!mask) return;
    // With this blend the result is mask times text: a white opaque texel leaves the text as it
    // is, and a fully transparent black one erases it.
    mask->setBlendFunc(kMaskBlend);
    mask->visit();
}

void CLabelBase::setTextSize(const eng::Size& size) {
    textWidth = static_cast<int32_t>(size.width);
    textHeight = static_cast<int32_t>(size.height);
}

eng::LabelTTF* CLabelBase::addTextChild(const std::string& string, const std::string& name, float size,
                                        const eng::Size& dimensions, eng::TextHAlignment alignment) {
    eng::LabelTTF* label = eng::LabelTTF::create(string, name, size, dimensions, alignment);
    if (!label) return nullptr;
    label->setPosition(eng::Vec2{0, 0});
    addChild(label, 0);
    return label;
}

eng::Size CLabelBase::maskTextureSize() const {
    if (!maskBatch || !maskBatch->getTexture()) return eng::Size{};
    return maskBatch->getTexture()->getContentSize();
}

eng::Sprite* CLabelBase::getTextImage() const {
    return dynamic_cast<eng::Sprite*>(getChildByTag(kTextSpriteTag));
}

// Hit-tests the text box around the current position, edges excluded. A width of 101 gives a half
// width of 50, so at x = 300 a touch counts between 250 and 350.
bool CLabelBase::onTouchBegan(eng::Touch* touch) {
    if (!touchable || !touch) return false;
    const eng::Vec2 location = touch->getLocation();
    const eng::Vec2 p = getPosition();
    const int halfWidth = textWidth / 2, halfHeight = textHeight / 2;
    const bool hit = p.x - halfWidth < location.x && location.x < p.x + halfWidth &&
                     p.y - halfHeight < location.y && location.y < p.y + halfHeight;
    if (!hit) return false;
    dragging = true;
    // Measured from the resting place, not from where the animation has moved the label. With a
    // base x of 300 and a touch at 310 the offset is 10; a move to 330 then gives a base of 320.
    touchOffset = location - basePosition;
    stopAnimation();
    return true;
}

void CLabelBase::onTouchMoved(eng::Touch* touch) {
    if (!dragging || !touch) return;
    basePosition = touch->getLocation() - touchOffset;
    setPosition(basePosition);
}

// Reports the position before starting again, so the host gets the resting place and not an
// animated one. A touch that never began a drag is ignored.
void CLabelBase::onTouchEnded(eng::Touch*) {
    if (!dragging) return;
    dragging = false;
    touchOffset = eng::Vec2{0, 0};
    updatePosition(basePosition.x, basePosition.y);
    startAnimation();
}

void CLabelBase::onTouchCancelled(eng::Touch*) {
    if (!dragging) return;
    dragging = false;
    updatePosition(basePosition.x, basePosition.y);
    touchOffset = eng::Vec2{0, 0};
}

void CLabelBase::registerWithTouchDispatcher() {
    if (eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, 0, true);
        m_registeredForTouches = true;
    }
}

void CLabelBase::onEnter() {
    if (touchable && !m_registeredForTouches) registerWithTouchDispatcher();
    eng::Node::onEnter();
}

void CLabelBase::onExit() {
    if (m_registeredForTouches) {
        if (eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher())
            dispatcher->removeDelegate(this);
        m_registeredForTouches = false;
    }
    eng::Node::onExit();
}

void CLabelBase::updatePosition(float x, float y) {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    if (window.width <= 0 || window.height <= 0) return;
    // The y fraction is turned over, so the host counts from the top: in a 720 by 1280 window the
    // point (360, 320) is reported as 0.5 and 1 - 0.25 = 0.75.
    const float fx = x / window.width, fy = 1 - y / window.height;
    if (positionObserver()) {
        // Even the largest finite float needs under 50 characters with "%f", so 64 bytes hold the
        // text; 0.5 becomes "0.500000".
        char xs[64], ys[64];
        std::snprintf(xs, sizeof xs, "%f", static_cast<double>(fx));
        std::snprintf(ys, sizeof ys, "%f", static_cast<double>(fy));
        positionObserver()(xs, ys);
    }
    CHostServices::reflashPosistion(fx, fy);
}

// One observer serves all labels; an empty function turns the reports to it off, while the host is
// still told.
void CLabelBase::setPositionObserver(PositionObserver observer) {
    positionObserver() = std::move(observer);
}
