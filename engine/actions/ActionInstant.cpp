/*
 * Passes progress 1 to update() on each step, ignoring dt.
 */
#include "engine/actions/ActionInstant.h"

namespace eng {

void ActionInstant::step(float) {
    update(1);
}

}  // namespace eng
