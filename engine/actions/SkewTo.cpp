/*
 * Interpolates both skew axes linearly between the angles read at the start and the stored ones.
 * Each update sets absolute values, so outside changes to the skew are overwritten.
 */
#include "engine/actions/SkewTo.h"

#include "engine/nodes/Node.h"

namespace eng {

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* action = new SkewTo();
    action->initWithDuration(duration, skewX, skewY);
    action->autorelease();
    return action;
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY) {
    ActionInterval::initWithDuration(duration);
    skewX_ = skewX;
    skewY_ = skewY;
    return true;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startSkewX_ = target->getSkewX();
    startSkewY_ = target->getSkewY();
    // From 10 to an end of 40 the delta is 30, and time 0.5 sets 25.
    deltaX_ = skewX_ - startSkewX_;
    deltaY_ = skewY_ - startSkewY_;
}

void SkewTo::update(float time) {
    if (!target_) return;
    target_->setSkewX(startSkewX_ + deltaX_ * time);
    target_->setSkewY(startSkewY_ + deltaY_ * time);
}

SkewTo* SkewTo::clone() const {
    return create(duration_, skewX_, skewY_);
}

}  // namespace eng
