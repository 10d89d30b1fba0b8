/*
 * Sets the stored position in one update, whatever time is passed in; clone and reverse each build
 * a new action from it.
 */
#include "engine/actions/Place.h"

#include "engine/nodes/Node.h"

namespace eng {

Place* Place::create(const Vec2& position) {
    auto* action = new Place(position);
    action->autorelease();
    return action;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Place* Place::clone() const {
    return create(position_);
}

Place* Place::reverse() const {
    return create(position_);
}

}  // namespace eng
