#pragma once
// Moves the target along a cubic curve from where it starts: two control points and an end
// point, all relative to the start. Like MoveBy it adds up with other moves. The reverse runs
// the same curve backwards: end -end, control points (c2 - end) and (c1 - end).
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace eng {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    BezierBy* clone() const override;
    ActionInterval* reverse() const override;

    const BezierConfig& getConfig() const { return config_; }

  protected:
    BezierBy() = default;
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierConfig config_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace eng
