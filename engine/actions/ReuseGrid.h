#pragma once
// Keeps the target's grid, as the last effect left it, for the next grid effects (times of
// them): they continue from its mesh instead of a flat one, and the grid stays on between
// them (placed after an effect in a sequence, it turns that effect's grid on again). Its
// reverse does the same.
#include "engine/actions/ActionInstant.h"

namespace eng {

class ReuseGrid : public ActionInstant {
  public:
    static ReuseGrid* create(int times);
    void update(float time) override;
    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override;

  private:
    explicit ReuseGrid(int times) : times_(times) {}
    int times_;
};

}  // namespace eng
