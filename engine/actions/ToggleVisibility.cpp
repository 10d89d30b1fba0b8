/*
 * Inverts whatever visibility the target has at that moment, so two updates in a row cancel out
 * and the action depends on being run once.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/nodes/Node.h"

namespace eng {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ActionInstant* ToggleVisibility::reverse() const {
    return create();
}

}  // namespace eng
