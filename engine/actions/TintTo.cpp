/*
 * Blends from the colour read at the start towards the fixed goal, which is all that a clone
 * carries over.
 */
#include "engine/actions/TintTo.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->to_ = Color3B{red, green, blue};
    action->autorelease();
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float time) {
    if (!target_) return;
    auto mix = [time](uint8_t from, uint8_t to) {
        // The subtraction is done in float, so a falling channel works too: from 200 to 50,
        // half-way gives 125. With time in 0..1 the result stays between the two bytes.
        return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * time));
    };
    target_->setColor(Color3B{mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

TintTo* TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

}  // namespace eng
