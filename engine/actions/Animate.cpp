/*
 * Turns progress into a frame index and touches the sprite only when that index changes. Creation
 * works out where each frame starts within one loop; each start resets the index and, if the
 * animation asks for it, saves the sprite's frame, which stop() puts back.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace eng {

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    if (!action->initWithAnimation(animation)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool Animate::initWithAnimation(Animation* animation) {
    ENG_FAIL_COND_V(animation == nullptr, false);
    ENG_FAIL_COND_V(animation->getFrameCount() == 0, false);
    animation_ = animation;
    // A loop count of 0 still plays once.
    loops_ = std::max(animation->getLoops(), 1u);
    const float total = animation->getTotalDelayUnits();
    float units = 0;
    for (const auto& frame : animation->getFrames()) {
        // Delay units 1, 2, 1 give starts 0, 0.25, 0.75; a zero total puts every start at 0.
        starts_.push_back(total > 0 ? units / total : 0);
        units += frame->getDelayUnits();
    }
    // Multiplied in double so that a huge loop count is capped at the largest float below.
    const double duration = double(animation->getDuration()) * loops_;
    return ActionInterval::initWithDuration(float(std::min(duration, double(FLT_MAX))));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update sets a frame even when it is frame 0.
    currentFrame_ = -1;
    originalFrame_ = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite->getSpriteFrame();
}

void Animate::stop() {
    // The restore must come before the base stop(), which clears target_.
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && originalFrame_)
        sprite->setSpriteFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float time) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    // Progress within the current loop; the very end shows the last frame.
    float local = 1;
    if (time < 1) {
        // With 2 loops, time 0.75 gives 1.5, so local is 0.5.
        const double loops = double(time) * loops_;
        local = float(loops - std::floor(loops));
    }
    // Finds the first start beyond local; the frame before it is showing. With starts 0, 0.25,
    // 0.75, local 0.5 gives index 1.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), local);
    const int index = std::max(int(it - starts_.begin()) - 1, 0);
    if (index == currentFrame_) return;
    currentFrame_ = index;
    if (SpriteFrame* frame = animation_->getFrames()[std::size_t(index)]->getSpriteFrame())
        sprite->setSpriteFrame(frame);
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> frames;
    frames.reserve(animation_->getFrameCount());
    const auto& source = animation_->getFrames();
    for (auto it = source.rbegin(); it != source.rend(); ++it) frames.push_back((*it)->clone());
    Animation* reversed = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace eng
