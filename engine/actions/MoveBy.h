#pragma once
// Moves the target by a delta over the duration. Moves add up: a move that runs beside another
// one (or beside code that moves the node) keeps the other's displacement. The reverse moves
// by the negated delta.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy* clone() const override;
    ActionInterval* reverse() const override;

  protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace eng
