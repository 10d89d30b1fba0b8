#pragma once
// Turns the target's grid off: the node draws through the normal path again. Its reverse does
// the same.
#include "engine/actions/ActionInstant.h"

namespace eng {

class StopGrid : public ActionInstant {
  public:
    static StopGrid* create();
    void update(float time) override;
    StopGrid* clone() const override;
    StopGrid* reverse() const override;

  private:
    StopGrid() = default;
};

}  // namespace eng
