/*
 * Switches off the grid that an earlier effect left on the target, clearing its reuse count as
 * well; a target without a grid is left as it is.
 */
#include "engine/actions/StopGrid.h"

#include "engine/actions/GridBase.h"
#include "engine/nodes/Node.h"

namespace eng {

StopGrid* StopGrid::create() {
    auto* action = new StopGrid();
    action->autorelease();
    return action;
}

void StopGrid::update(float) {
    if (!target_) return;
    if (GridBase* grid = target_->getGrid()) {
        grid->setReuseGrid(0);
        grid->setActive(false);
    }
}

StopGrid* StopGrid::clone() const {
    return create();
}

StopGrid* StopGrid::reverse() const {
    return create();
}

}  // namespace eng
