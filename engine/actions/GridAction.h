#pragma once
// The base of the grid and tile effects: starting one gives the target an active grid (a new
// one, or the one left for reuse by ReuseGrid); stopping it (its end, a sequence moving on, a
// removal) turns the grid off again so that the node draws through the normal path, unless
// the grid is kept for the next effect. An effect keeps the grid it made for its next run on
// the same node, so effects that take turns in a loop make no grid after their first round.
// The reverse of every grid effect is the same effect played backwards in time.
#include "engine/actions/ActionInterval.h"
#include "engine/actions/GridBase.h"
#include "engine/base/RefPtr.h"

namespace eng {

class GridAction : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* reverse() const override;

    const GridSize& getGridSize() const { return gridSize_; }
    GridBase* getGrid() const { return grid_.get(); }

  protected:
    GridAction() = default;
    bool initWithDuration(float duration, const GridSize& gridSize);
    // A new grid of this effect's kind over the area.
    virtual GridBase* makeGrid(const Size& area) const = 0;
    // Whether a grid left for reuse fits this effect.
    virtual bool canReuse(GridBase* grid) const = 0;

    GridSize gridSize_;
    // The running grid.
    RefPtr<GridBase> grid_;

  private:
    // Puts grid on the target in place of its current one, flat and active.
    void install(Node* target, GridBase* current, GridBase* grid);

    // The grid this effect made last, and the node it made it for (compared, never followed).
    RefPtr<GridBase> ownGrid_;
    const Node* ownGridTarget_ = nullptr;
};

}  // namespace eng
