#pragma once
// The base of the grid and tile effects: starting one gives the target an active grid (a new
// one, or the one left for reuse by ReuseGrid). An effect that reaches its end leaves the grid
// on, holding its last step (the tiles gone, the page turned), until another grid effect on
// the node takes over or a StopGrid turns it off: these effects exist to make a sprite leave.
// An effect stopped before its end, one that ends flat (waves that settle, any effect played
// backwards) turns the grid off again so that the node draws through the normal path, unless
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
    // Sets the mesh for progress t; the effects say how in updateMesh.
    void update(float time) final;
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
    // The mesh at progress t: 0 undistorted, 1 the effect's end.
    virtual void updateMesh(float time) = 0;
    // Whether the mesh at the effect's end is worth holding (it differs from the picture).
    virtual bool keepsEndState() const { return true; }

    GridSize gridSize_;
    // The running grid.
    RefPtr<GridBase> grid_;

  private:
    // Puts grid on the target in place of its current one, flat and active.
    void install(Node* target, GridBase* current, GridBase* grid);

    // The grid this effect made last, and the node it made it for (compared, never followed).
    RefPtr<GridBase> ownGrid_;
    const Node* ownGridTarget_ = nullptr;
    // The progress the mesh shows now (a reversed effect ends at 0).
    float shown_ = 0;
};

}  // namespace eng
