/*
 * Detaches the target in one update, whatever time is passed in; there are no settings to copy, so
 * clone and reverse return fresh instances.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/nodes/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(true);
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

ActionInstant* RemoveSelf::reverse() const {
    return create();
}

}  // namespace eng
