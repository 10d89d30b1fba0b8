/*
 * Wraps an action and feeds it the mirrored progress, so 0.25 shows the inner state at 0.75. The
 * inner action starts and stops with the wrapper, and innerRunning_ keeps a repeated stop from
 * reaching it again.
 */
#include "engine/actions/ReverseTime.h"

#include "engine/base/Log.h"

namespace eng {

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    ENG_FAIL_COND_V(action == nullptr, nullptr);
    auto* reversed = new ReverseTime();
    reversed->inner_ = action;
    reversed->initWithDuration(action->getDuration());
    reversed->autorelease();
    return reversed;
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void ReverseTime::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void ReverseTime::update(float time) {
    if (target_) inner_->update(1 - time);
}

ReverseTime* ReverseTime::clone() const {
    return create(inner_->clone());
}

ActionInterval* ReverseTime::reverse() const {
    // Handing out a copy keeps the result's running state apart from that of inner_.
    FiniteTimeAction* copy = inner_->clone();
    if (auto* interval = dynamic_cast<ActionInterval*>(copy)) return interval;
    // An instant action is the same either way round.
    return create(copy);
}

}  // namespace eng
