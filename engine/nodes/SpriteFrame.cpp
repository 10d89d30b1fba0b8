/*
 * Builds sprite frames, each describing a rectangle of a texture with its rotation and trimming;
 * the short factory and clone() both go through the full one.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    ENG_FAIL_COND_V(texture == nullptr, nullptr);
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // An empty original size means untrimmed, so the rectangle's own size stands in.
    frame->originalSize_ = originalSize.isEmpty() ? rect.size : originalSize;
    frame->autorelease();
    return frame;
}

// The copy is a separate autoreleased frame that refers to the same texture.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

}  // namespace eng
