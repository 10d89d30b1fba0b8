#include "engine/actions/ReuseGrid.h"

#include "engine/actions/GridBase.h"
#include "engine/nodes/Node.h"

namespace eng {

ReuseGrid* ReuseGrid::create(int times) {
    auto* action = new ReuseGrid(times);
    action->autorelease();
    return action;
}

void ReuseGrid::update(float) {
    if (!target_) return;
    GridBase* grid = target_->getGrid();
    if (!grid || times_ <= 0) return;
    // The effect before may have ended already (in a sequence it has): its mesh comes back on.
    grid->setReuseGrid(grid->getReuseGrid() + times_);
    grid->setActive(true);
}

ReuseGrid* ReuseGrid::clone() const {
    return create(times_);
}

ReuseGrid* ReuseGrid::reverse() const {
    return create(times_);
}

}  // namespace eng
