/*
 * Creates and copies animation frames, refusing a null sprite frame both at creation and on later
 * change, so a frame always has a picture.
 */
#include "engine/nodes/AnimationFrame.h"

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrame.h"

namespace eng {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, Dictionary* userInfo) {
    ENG_FAIL_COND_V(spriteFrame == nullptr, nullptr);
    auto* frame = new AnimationFrame();
    frame->spriteFrame_ = spriteFrame;
    frame->delayUnits_ = delayUnits;
    frame->userInfo_ = userInfo;
    frame->autorelease();
    return frame;
}

AnimationFrame::~AnimationFrame() = default;

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    ENG_FAIL_COND(frame == nullptr);
    spriteFrame_ = frame;
}

// The sprite frame and the user info dictionary are shared, not copied; only the delay units
// become independent.
AnimationFrame* AnimationFrame::clone() const {
    return create(spriteFrame_.get(), delayUnits_, userInfo_.get());
}

}  // namespace eng
