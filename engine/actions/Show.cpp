/*
 * Switches visibility on in one update, whatever time is passed in; reverse returns the opposite
 * action, so the pair can undo each other.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/nodes/Node.h"

namespace eng {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

}  // namespace eng
