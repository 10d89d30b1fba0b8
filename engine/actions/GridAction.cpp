#include "engine/actions/GridAction.h"

#include "engine/Director.h"
#include "engine/actions/ReverseTime.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace eng {

bool GridAction::initWithDuration(float duration, const GridSize& gridSize) {
    ActionInterval::initWithDuration(duration);
    // Theme files give the size; keep it drawable.
    gridSize_.width = std::clamp(gridSize.width, 1, GridBase::kMaxCellsPerSide);
    gridSize_.height = std::clamp(gridSize.height, 1, GridBase::kMaxCellsPerSide);
    return true;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = 0;
    GridBase* current = target->getGrid();
    if (current && current->getReuseGrid() > 0 && canReuse(current)) {
        current->setActive(true);
        current->setReuseGrid(current->getReuseGrid() - 1);
        grid_ = current;
        return;
    }
    if (current && current->isActive()) current->setActive(false);
    Size area = Director::getInstance()->getWinSize();
    // Without a view (scene logic without GL) the grid covers the node's own content.
    if (area.isEmpty()) area = target->getContentSize();
    if (current && canReuse(current) && current->getArea() == area) {
        // A grid of the same kind left off by an earlier effect (or an earlier round of a
        // repeat) starts flat again: nothing to allocate in a looping effect.
        current->restore();
        current->setActive(true);
        grid_ = current;
        return;
    }
    if (ownGrid_ && ownGridTarget_ == target && ownGrid_->getArea() == area && canReuse(ownGrid_.get())) {
        // The grid of this effect's last run, which a different effect's grid replaced since (the
        // other half of a looping sequence): it starts flat again, as a new one would.
        ownGrid_->restore();
        ownGrid_->setReuseGrid(0);
        install(target, current, ownGrid_.get());
        return;
    }
    GridBase* made = makeGrid(area);
    if (!made) {
        grid_ = nullptr;
        ENG_LOG_ERROR("grid", "cannot make a %dx%d grid", gridSize_.width, gridSize_.height);
        return;
    }
    ownGrid_ = made;
    ownGridTarget_ = target;
    install(target, current, made);
}

void GridAction::install(Node* target, GridBase* current, GridBase* grid) {
    grid->takeCaptureFrom(current);
    grid_ = grid;
    target->setGrid(grid);
    grid->setActive(true);
}

void GridAction::update(float time) {
    shown_ = time;
    updateMesh(time);
}

void GridAction::stop() {
    if (grid_) {
        // A grid kept for reuse stays as it is for the effect that takes it over; an effect that
        // reached an end worth keeping holds it; any other goes off.
        if (grid_->getReuseGrid() <= 0) {
            if (shown_ >= 1 && keepsEndState())
                grid_->hold();
            else
                grid_->setActive(false);
        }
        grid_ = nullptr;
    }
    ActionInterval::stop();
}

ActionInterval* GridAction::reverse() const {
    return ReverseTime::create(clone());
}

}  // namespace eng
