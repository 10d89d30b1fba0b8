#pragma once
// Columns of the picture slide apart: even columns (from the left) up, odd columns down, a whole area height
// by the end.
#include "engine/actions/TiledGrid3DAction.h"

namespace eng {

class SplitCols : public TiledGrid3DAction {
  public:
    static SplitCols* create(float duration, int columns);
    SplitCols* clone() const override;

  protected:
    void updateMesh(float time) override;

  private:
    SplitCols() = default;
};

}  // namespace eng
