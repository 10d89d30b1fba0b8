/*
 * Writes a fixed flag to the target, so running it twice has the effect of running it once.
 */
#include "engine/actions/FlipY.h"

#include "engine/nodes/Sprite.h"

namespace eng {

FlipY* FlipY::create(bool flip) {
    auto* action = new FlipY(flip);
    action->autorelease();
    return action;
}

void FlipY::update(float) {
    // The cast also gives null for a null target, so an update without one does nothing.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlipY(flip_);
}

FlipY* FlipY::clone() const {
    return create(flip_);
}

FlipY* FlipY::reverse() const {
    return create(!flip_);
}

}  // namespace eng
