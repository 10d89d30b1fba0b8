/*
 * Borrows the fields and update of SkewTo, but takes the stored angles as amounts to add.
 */
#include "engine/actions/SkewBy.h"

#include "engine/nodes/Node.h"

namespace eng {

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    auto* action = new SkewBy();
    action->initWithDuration(duration, deltaSkewX, deltaSkewY);
    action->autorelease();
    return action;
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Replaces the delta the base call derived: a start of 10 with 15 stored ends at 25.
    deltaX_ = skewX_;
    deltaY_ = skewY_;
}

SkewBy* SkewBy::clone() const {
    return create(duration_, skewX_, skewY_);
}

ActionInterval* SkewBy::reverse() const {
    return create(duration_, -skewX_, -skewY_);
}

}  // namespace eng
