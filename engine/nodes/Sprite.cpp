/*
 * Keeps a ready-made quad for a picture, or a rectangle of one, and hands it to the renderer on
 * draw. The factories all end in createWithTexture() with a rectangle, which sets the texture
 * first and the rectangle second. Setters store their value and recompute just the part of the
 * quad it affects: corners, texture coordinates or colour. Those updates also ask the director for
 * a redraw, so draw() itself computes nothing.
 */
#include "engine/nodes/Sprite.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace eng {

namespace {
Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{};
}
}  // namespace

// The header only forward-declares Texture2D and SpriteFrame, so the constructor and destructor
// are defined here, where the types held by the RefPtr members are complete.
Sprite::Sprite() = default;

Sprite::~Sprite() = default;

// Starts with no texture and an empty rectangle, so draw() skips the sprite until both are set.
Sprite* Sprite::create() {
    return createWithTexture(nullptr, Rect{}, false);
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("eng", "Sprite: cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, wholeTexture(texture), false);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("eng", "Sprite: cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect, false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    ENG_FAIL_COND_V(texture == nullptr, nullptr);
    return createWithTexture(texture, wholeTexture(texture), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    if (!sprite->init() || !sprite->initWithTexture(texture, rect, rotated)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    ENG_FAIL_COND_V(frame == nullptr, nullptr);
    Sprite* sprite = createWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // The first call knows only the rectangle; this one adds the trim offset and the original
    // size. A 40 × 30 rectangle cut from a 64 × 64 picture thus ends with a content size of 64 ×
    // 64.
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(name);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setAnchorPoint(Vec2{0.5f, 0.5f});
    flipX_ = flipY_ = false;
    quad_ = V3F_C4B_T2F_Quad{};
    // The texture must be in place before the rectangle, since texture coordinates are fractions
    // of its pixel size.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// Resets the blend function and the opacity mode to suit the texture, so custom values must be set
// after this call. The rectangle and texture coordinates stay as they were; a texture of another
// size needs setTextureRect() next.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    Director::setNeedsRedraw();
    // Premultiplied pictures blend with ONE and carry opacity in their RGB too.
    bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    blendFunc_ = premultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
    opacityModifyRGB_ = premultiplied;
    updateQuadColor();
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    textureRect_ = rect;
    rectRotated_ = rotated;
    // The content size comes before the corners, which are centred using it.
    setContentSize(untrimmedSize.isEmpty() ? rect.size : untrimmedSize);
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    ENG_FAIL_COND(frame == nullptr);
    // Holds the frame for the whole call, even if spriteFrame_ had the only reference to it.
    RefPtr<SpriteFrame> keep = frame;
    spriteFrame_ = frame;
    // Stored before setTextureRect(), whose corner update reads it.
    unflippedOffset_ = frame->getOffset();
    // An unchanged texture is not set again, so stepping through frames of one sheet keeps a
    // custom blend function.
    if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The stored frame is returned only while it still matches what is shown. After a direct change of
// texture or rectangle, a new frame describing the current state is built instead.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (spriteFrame_ && isFrameDisplayed(spriteFrame_.get())) return spriteFrame_.get();
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), textureRect_, rectRotated_, unflippedOffset_,
                                          contentSize_);
}

// Offset and original size are not compared, so two frames that differ only in trimming both count
// as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_ &&
           frame->isRotated() == rectRotated_;
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    // The corners change too, because the trim offset is mirrored along with the picture.
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setShaderProgram(GLProgram* program) {
    program_ = program;
    Director::setNeedsRedraw();
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (opacityModifyRGB_ == modify) return;
    opacityModifyRGB_ = modify;
    updateQuadColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call goes first, since the quad's colour is built from the displayed opacity.
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColor();
}

void Sprite::updateQuadVertices() {
    Director::setNeedsRedraw();
    // With a 64 × 64 box, a 40 × 30 rectangle and offset (4, -3), the left edge is 4 + 12 = 16 and
    // the bottom is -3 + 17 = 14. Flipped in x, the left edge becomes -4 + 12 = 8, which equals
    // the former gap on the right.
    Vec2 relative = unflippedOffset_;
    if (flipX_) relative.x = -relative.x;
    if (flipY_) relative.y = -relative.y;
    // The trimmed rectangle centred in the untrimmed box, moved by the frame's offset.
    offsetPosition_ = Vec2{relative.x + (contentSize_.width - textureRect_.size.width) / 2,
                           relative.y + (contentSize_.height - textureRect_.size.height) / 2};
    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + textureRect_.size.width, y2 = y1 + textureRect_.size.height;
    quad_.bl.x = x1, quad_.bl.y = y1, quad_.bl.z = vertexZ_;
    quad_.br.x = x2, quad_.br.y = y1, quad_.br.z = vertexZ_;
    quad_.tl.x = x1, quad_.tl.y = y2, quad_.tl.z = vertexZ_;
    quad_.tr.x = x2, quad_.tr.y = y2, quad_.tr.z = vertexZ_;
}

void Sprite::updateQuadTexCoords() {
    Director::setNeedsRedraw();
    if (!texture_) return;
    // Texture rows start at the top of the picture: v grows downwards.
    float wide = static_cast<float>(texture_->getPixelsWide());
    float high = static_cast<float>(texture_->getPixelsHigh());
    // Avoids dividing by zero; the previous coordinates stay.
    if (wide <= 0 || high <= 0) return;
    const Rect& r = textureRect_;
    // The rectangle's size is that of the upright picture, so width and height trade places on the
    // sheet. For origin (10, 20) and size 40 × 30 in a 100 × 200 texture, u runs from 0.1 to 0.4
    // and v from 0.1 to 0.3. The picture's horizontal axis lies along v, which is why flipping in
    // x swaps top and bottom.
    if (rectRotated_) {
        // Stored turned 90° clockwise: the picture's width runs down the sheet.
        float left = r.origin.x / wide, right = (r.origin.x + r.size.height) / wide;
        float top = r.origin.y / high, bottom = (r.origin.y + r.size.width) / high;
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.u = left, quad_.bl.v = top;
        quad_.br.u = left, quad_.br.v = bottom;
        quad_.tl.u = right, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = bottom;
    } else {
        float left = r.origin.x / wide, right = (r.origin.x + r.size.width) / wide;
        float top = r.origin.y / high, bottom = (r.origin.y + r.size.height) / high;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        quad_.bl.u = left, quad_.bl.v = bottom;
        quad_.br.u = right, quad_.br.v = bottom;
        quad_.tl.u = left, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = top;
    }
}

void Sprite::updateQuadColor() {
    Director::setNeedsRedraw();
    Color4B color{displayedColor_, displayedOpacity_};
    if (opacityModifyRGB_) {
        auto scale = [&](uint8_t channel) {
            // Adding 127 rounds to the nearest value: channel 200 at opacity 127 gives 25527 / 255
            // = 100, where plain division would give 99.
            return static_cast<uint8_t>((channel * displayedOpacity_ + 127) / 255);
        };
        color.r = scale(color.r);
        color.g = scale(color.g);
        color.b = scale(color.b);
    }
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
}

void Sprite::draw() {
    if (!texture_ || textureRect_.size.isEmpty()) return;
    Renderer& renderer = Renderer::getInstance();
    // The quad is in node space, so the current model-view transform goes with it.
    renderer.drawQuads(texture_.get(), program_, blendFunc_, &quad_, 1, renderer.getModelViewAffine());
}

}  // namespace eng
