/*
 * Remembers the target's colour at the start and sets start plus delta times progress on each
 * update, so rounding does not build up from frame to frame.
 */
#include "engine/actions/TintBy.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->deltaR_ = deltaRed;
    action->deltaG_ = deltaGreen;
    action->deltaB_ = deltaBlue;
    action->autorelease();
    return action;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float time) {
    if (!target_) return;
    auto add = [time](uint8_t from, int16_t delta) {
        // The sum is clamped before it is narrowed to a byte, or it would wrap. From 200 with a
        // delta of 100, half-way gives 250, and the end gives 300, held at 255.
        return static_cast<uint8_t>(std::clamp(std::lround(from + delta * time), 0L, 255L));
    };
    target_->setColor(Color3B{add(from_.r, deltaR_), add(from_.g, deltaG_), add(from_.b, deltaB_)});
}

TintBy* TintBy::clone() const {
    return create(duration_, deltaR_, deltaG_, deltaB_);
}

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

}  // namespace eng
