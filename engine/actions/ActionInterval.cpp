#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    // NaN and negative durations become 0; anything beyond the largest float is "endless".
    duration_ = duration > 0 ? std::min(duration, FLT_MAX) : 0.0f;
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ >= static_cast<double>(duration_) - kDoneEpsilon;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(dt, 0.0f);
    // The last frame lands exactly on the end, however far it overshoots.
    updateAt(isDone() ? static_cast<double>(duration_) : elapsed_);
}

}  // namespace eng
