/*
 * Toggles the target's visibility from the phase within the current blink, and restores the
 * visibility saved at the start.
 */
#include "engine/actions/Blink.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

Blink* Blink::create(float duration, int blinks) {
    auto* action = new Blink();
    action->initWithDuration(duration);
    action->blinks_ = blinks;
    action->autorelease();
    return action;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float time) {
    if (!target_ || blinks_ <= 0) return;
    // Without this case, time 1 would give phase 0 and leave the target hidden.
    if (time >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Phase within the current blink, in [0, 1): the first half hidden, the second shown.
    double phase = time * static_cast<double>(blinks_);
    // With 3 blinks, time 0.5 gives 1.5, so the phase is 0.5 and the target shows.
    phase -= std::floor(phase);
    target_->setVisible(phase >= 0.5);
}

void Blink::stop() {
    // Covers a stop in the hidden half; it must precede the base stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return create(duration_, blinks_);
}

Blink* Blink::reverse() const {
    return create(duration_, blinks_);
}

}  // namespace eng
