#pragma once
// Jumps the target to a position in hops of a given height. Its reverse is a jump by the
// negated target position, with the same height and number of jumps (theme files rely on it).
#include "engine/actions/JumpBy.h"

namespace eng {

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    ActionInterval* reverse() const override;

  private:
    JumpTo() = default;
    Vec2 endPosition_;
};

}  // namespace eng
