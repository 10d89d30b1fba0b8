/*
 * Chooses the direction and size of the turn once, at the start, then interpolates linearly.
 */
#include "engine/actions/RotateTo.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->endAngle_ = angle;
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
    // The turn between the two angles, folded into (-180, 180].
    float delta = std::remainder(endAngle_ - startAngle_, 360.0f);
    // remainder can return -180, which becomes 180. Going from 350 to 10, -340 folds to 20, so the
    // rotation ends at 370, not 10.
    if (delta <= -180) delta += 360;
    deltaAngle_ = delta;
}

void RotateTo::update(float time) {
    if (target_) target_->setRotation(startAngle_ + deltaAngle_ * time);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, endAngle_);
}

}  // namespace eng
