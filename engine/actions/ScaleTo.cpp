/*
 * Interpolates both scale axes from the values read at the start to the stored end values. ScaleBy
 * uses the same fields and update with deltas of its own.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/nodes/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
    // Derived anew at each start, so a second run from another scale still lands on the same end.
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

void ScaleTo::update(float time) {
    if (!target_) return;
    // At time 0.5, a scale going from 1 to 3 is set to 2.
    target_->setScaleX(startScaleX_ + deltaX_ * time);
    target_->setScaleY(startScaleY_ + deltaY_ * time);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endScaleX_, endScaleY_);
}

}  // namespace eng
