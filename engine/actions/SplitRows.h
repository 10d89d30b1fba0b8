#pragma once
// Rows of the picture slide apart sideways: even rows (from the bottom) to the right, odd rows to the left, a
// whole area width by the end.
#include "engine/actions/TiledGrid3DAction.h"

namespace eng {

class SplitRows : public TiledGrid3DAction {
  public:
    static SplitRows* create(float duration, int rows);
    SplitRows* clone() const override;

  protected:
    void updateMesh(float time) override;

  private:
    SplitRows() = default;
};

}  // namespace eng
