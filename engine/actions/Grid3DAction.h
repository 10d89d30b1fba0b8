#pragma once
// A grid effect that moves the vertices of a Grid3D.
#include "engine/actions/Grid3D.h"
#include "engine/actions/GridAction.h"

namespace eng {

class Grid3DAction : public GridAction {
  public:
    Grid3DAction* clone() const override = 0;

  protected:
    Grid3DAction() = default;
    GridBase* makeGrid(const Size& area) const override;
    bool canReuse(GridBase* grid) const override;
    // The running grid (nullptr when it could not be made).
    Grid3D* grid3D() const { return static_cast<Grid3D*>(grid_.get()); }
};

}  // namespace eng
