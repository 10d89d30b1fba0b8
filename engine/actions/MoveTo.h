#pragma once
// Moves the target to a position over the duration. Its reverse is a move by a zero delta:
// the target stays where it is for the same duration.
#include "engine/actions/MoveBy.h"

namespace eng {

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    ActionInterval* reverse() const override;

  private:
    MoveTo() = default;
    Vec2 endPosition_;
};

}  // namespace eng
