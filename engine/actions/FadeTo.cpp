/*
 * Interpolates linearly between the opacity read at the start and the stored goal.
 */
#include "engine/actions/FadeTo.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->toOpacity_ = opacity;
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in create, so another run starts from the opacity the node has by then.
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!target_) return;
    float opacity = fromOpacity_ + (static_cast<float>(toOpacity_) - fromOpacity_) * time;
    // Rounds where a plain cast would cut off: from 0 to 255, time 0.5 gives 127.5 and sets 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, toOpacity_);
}

}  // namespace eng
