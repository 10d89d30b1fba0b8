/*
 * Sets opacity from the remaining progress, so no starting value is saved and startWithTarget()
 * needs no override.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void FadeOut::update(float time) {
    // Rounds to the nearest step: time 0.25 gives 191.25, which becomes 191.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(255.0f * (1 - time))));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace eng
