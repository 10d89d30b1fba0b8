/*
 * Places the node at a start position plus the part of the delta due at the given time, and
 * remembers what it wrote. The next update compares that with the node's position to find what
 * others moved.
 */
#include "engine/actions/MoveBy.h"

#include "engine/nodes/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal at first, so the first update picks up only moves made after the start.
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float time) {
    if (!target_) return;
    // Whatever moved the node since our last frame is kept.
    startPosition_ += target_->getPosition() - previousPosition_;
    // With start 0, delta 100 and 5 added by another action, time 0.5 gives 5 + 50 = 55.
    Vec2 position = startPosition_ + delta_ * time;
    target_->setPosition(position);
    previousPosition_ = position;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

ActionInterval* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

}  // namespace eng
