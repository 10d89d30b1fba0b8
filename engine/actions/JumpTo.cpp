/*
 * Leaves the movement to JumpBy, with a zero delta until the start, when the node's position is
 * known.
 */
#include "engine/actions/JumpTo.h"

#include "engine/nodes/Node.h"

namespace eng {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration, Vec2{}, height, jumps);
    action->endPosition_ = position;
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Worked out at each start, so a repeat still aims at the same end: from (10, 0) to (50, 20)
    // it is (40, 20).
    delta_ = endPosition_ - target->getPosition();
}

JumpTo* JumpTo::clone() const {
    return create(duration_, endPosition_, height_, jumps_);
}

ActionInterval* JumpTo::reverse() const {
    return JumpBy::create(duration_, -endPosition_, height_, jumps_);
}

}  // namespace eng
