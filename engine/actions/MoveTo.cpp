/*
 * Works out the missing delta at each start, then leaves the motion itself to MoveBy.
 */
#include "engine/actions/MoveTo.h"

#include "engine/nodes/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, Vec2{});
    action->endPosition_ = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // This replaces the zero delta given at creation: from (10, 0) to an end of (30, 5) it is (20,
    // 5).
    delta_ = endPosition_ - target->getPosition();
}

MoveTo* MoveTo::clone() const {
    return create(duration_, endPosition_);
}

ActionInterval* MoveTo::reverse() const {
    return MoveBy::create(duration_, Vec2{});
}

}  // namespace eng
