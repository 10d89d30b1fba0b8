#pragma once
// A grid effect that moves, shrinks or switches off the tiles of a TiledGrid3D.
#include "engine/actions/GridAction.h"
#include "engine/actions/TiledGrid3D.h"

namespace eng {

class TiledGrid3DAction : public GridAction {
  public:
    TiledGrid3DAction* clone() const override = 0;

  protected:
    TiledGrid3DAction() = default;
    GridBase* makeGrid(const Size& area) const override;
    bool canReuse(GridBase* grid) const override;
    TiledGrid3D* tiledGrid() const { return static_cast<TiledGrid3D*>(grid_.get()); }
    // A tile shrunk around its centre by factors (1: as it was; 0 on both: switched off).
    static Quad3 scaledTile(const Quad3& tile, float scaleX, float scaleY);
};

}  // namespace eng
