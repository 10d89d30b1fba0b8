/*
 * Keeps the absolute points aside and derives BezierBy's relative ones from them at each start.
 */
#include "engine/actions/BezierTo.h"

#include "engine/nodes/Node.h"

namespace eng {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration, config);
    action->absolute_ = config;
    action->autorelease();
    return action;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    // Derived from absolute_ so that a restart elsewhere reaches the same end: end 100 from start
    // 30 gives 70.
    config_.controlPoint1 = absolute_.controlPoint1 - start;
    config_.controlPoint2 = absolute_.controlPoint2 - start;
    config_.endPosition = absolute_.endPosition - start;
}

BezierTo* BezierTo::clone() const {
    // config_ may already be relative to an earlier start, so the absolute points are copied.
    return create(duration_, absolute_);
}

ActionInterval* BezierTo::reverse() const {
    return BezierBy::create(duration_, BezierConfig{});
}

}  // namespace eng
