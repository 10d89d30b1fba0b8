/*
 * Clears the target's visible flag on update.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/nodes/Node.h"

namespace eng {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    // Made without regard to whether the node was visible before Hide ran.
    return Show::create();
}

}  // namespace eng
