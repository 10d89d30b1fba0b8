/*
 * Writes a fixed flag to the target, so running it twice has the effect of running it once.
 */
#include "engine/actions/FlipX.h"

#include "engine/nodes/Sprite.h"

namespace eng {

FlipX* FlipX::create(bool flip) {
    auto* action = new FlipX(flip);
    action->autorelease();
    return action;
}

void FlipX::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlipX(flip_);
}

FlipX* FlipX::clone() const {
    return create(flip_);
}

FlipX* FlipX::reverse() const {
    // Built from the flag alone: the sprite's mirroring before the action ran is not remembered.
    return create(!flip_);
}

}  // namespace eng
