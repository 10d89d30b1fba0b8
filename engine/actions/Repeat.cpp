/*
 * Turns elapsed seconds into a round number and a time within that round, then drives one inner
 * action, stopping and restarting it at the boundaries. round_ and innerRunning_ carry the
 * progress from one update to the next.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    ENG_FAIL_COND_V(action == nullptr, nullptr);
    ENG_FAIL_COND_V(times == 0, nullptr);
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    // Multiplied in double and capped, so that a huge total does not become infinite as a float.
    const double total = static_cast<double>(action->getDuration()) * times;
    repeat->initWithDuration(static_cast<float>(std::min(total, static_cast<double>(FLT_MAX))));
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    round_ = 0;
    finished_ = false;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time) {
    updateAt(time * static_cast<double>(duration_));
}

void Repeat::updateAt(double seconds) {
    if (finished_ || !target_) return;
    const double length = inner_->getDuration();
    // The end of the last round is the default: it serves the end of the action, an inner action
    // without length, and a quotient that reaches times_.
    unsigned int round = times_ - 1;
    double local = length;
    const bool atEnd = seconds >= static_cast<double>(duration_);
    if (!atEnd && length > 0) {
        const double rounds = seconds / length;
        if (rounds < times_) {
            // With a length of 2, second 5 falls in round 2 (counted from 0) at local time 1.
            round = static_cast<unsigned int>(std::floor(rounds));
            local = seconds - round * length;
        }
    }
    if (round < round_) {
        // Time went backwards (a reversed playback): restart from the round asked for.
        if (innerRunning_) inner_->stop();
        round_ = round;
        inner_->startWithTarget(target_);
        innerRunning_ = true;
    }
    while (round_ < round) {
        // A round left behind is first brought to its end state. The target is checked after each
        // call because the inner action may cause it to be taken away.
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        if (!target_) return;
        ++round_;
        inner_->startWithTarget(target_);
    }
    inner_->updateAt(std::clamp(local, 0.0, length));
    // An instant inner action has run all its rounds now.
    if (atEnd && length <= 0) finished_ = true;
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

}  // namespace eng
