/*
 * Places the target at a start position plus the curve's offset for the current progress. The
 * start position itself is corrected on each update, which lets other moves run alongside.
 */
#include "engine/actions/BezierBy.h"

#include "engine/nodes/Node.h"

namespace eng {

namespace {

// The cubic through 0, b, c, d at t.
float bezierAt(float b, float c, float d, float t) {
    float u = 1 - t;
    // With b = 0, c = 10, d = 10 and t = 0.5 this is 0 + 3.75 + 1.25 = 5.
    return 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    config_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void BezierBy::update(float time) {
    if (!target_) return;
    const BezierConfig& c = config_;
    Vec2 offset{bezierAt(c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, time),
                bezierAt(c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, time)};
    // Whatever else moved the target since the last update shifts the start: last set to x = 10
    // and now at 12, the start moves by 2.
    startPosition_ += target_->getPosition() - previousPosition_;
    Vec2 position = startPosition_ + offset;
    target_->setPosition(position);
    previousPosition_ = position;
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

ActionInterval* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -config_.endPosition;
    // The control points swap because the curve is run from its far end: points 2 and 6 with end
    // 10 become -4 and -8 with end -10.
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    return create(duration_, r);
}

}  // namespace eng
