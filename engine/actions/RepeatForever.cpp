/*
 * Turns a running clock into a round number and a time within that round, then drives the inner
 * action there. Both step and update end in updateAt, which finishes the rounds passed since the
 * last call, restarting the inner action for each, before it places the current one.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"
#include "engine/base/Numeric.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    ENG_FAIL_COND_V(action == nullptr, nullptr);
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    repeat->initWithDuration(FLT_MAX);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    round_ = 0;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerRunning_) {
        // Cleared first, so a nested stop can't stop the inner action twice.
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    elapsed_ += std::max(dt, 0.0f);
    updateAt(elapsed_);
}

void RepeatForever::update(float time) {
    updateAt(time * static_cast<double>(duration_));
}

void RepeatForever::updateAt(double seconds) {
    if (!target_) return;
    const double length = inner_->getDuration();
    if (length <= 0) {
        // An instant round: once per frame.
        if (round_ > 0) inner_->startWithTarget(target_);
        ++round_;
        inner_->update(1);
        return;
    }
    // A parent may hand in any time up to the largest float, over a body of any shortness.
    const auto round = saturatingCast<unsigned long long>(std::floor(seconds / length));
    // Time went back, as when a parent plays this in reverse: restart in the earlier round.
    if (round < round_) {
        if (innerRunning_) inner_->stop();
        round_ = round;
        inner_->startWithTarget(target_);
        innerRunning_ = true;
    }
    // The branch above ensures round is not below round_, so this unsigned difference can't wrap.
    if (round - round_ > kMaxRoundsPerFrame) round_ = round - kMaxRoundsPerFrame;
    while (round_ < round) {
        inner_->update(1);
        // Running the inner action may leave this loop without a target, so check before
        // restarting it.
        if (!target_) return;
        inner_->stop();
        if (!target_) return;
        ++round_;
        inner_->startWithTarget(target_);
    }
    // With a length of 0.5, 1.3 seconds is round 2 at 0.3; the clamp absorbs rounding.
    inner_->updateAt(std::clamp(seconds - static_cast<double>(round) * length, 0.0, length));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace eng
