/*
 * Sets opacity straight from progress, so no starting value is saved and startWithTarget() needs
 * no override.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void FadeIn::update(float time) {
    // Rounds to the nearest step: time 0.5 gives 127.5, which becomes 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(255.0f * time)));
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace eng
