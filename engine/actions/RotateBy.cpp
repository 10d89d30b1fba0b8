/*
 * Interpolates from the rotation read at the start and sets an absolute angle each time, so other
 * changes to the rotation during the run are overwritten.
 */
#include "engine/actions/RotateBy.h"

#include "engine/nodes/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->deltaAngle_ = deltaAngle;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateBy::update(float time) {
    // From 30 with a delta of 90, time 0.5 sets 75.
    if (target_) target_->setRotation(startAngle_ + deltaAngle_ * time);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, deltaAngle_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -deltaAngle_);
}

}  // namespace eng
