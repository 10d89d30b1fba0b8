#pragma once
// Moves the target by a delta in a number of parabolic hops of a given height (in points).
// Like MoveBy it adds up with other moves. The reverse jumps by the negated delta with the
// same height and number of jumps.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace eng {

class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    JumpBy* clone() const override;
    ActionInterval* reverse() const override;

  protected:
    JumpBy() = default;
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 0;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace eng
