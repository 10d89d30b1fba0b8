#pragma once
// An action that runs for a duration of scheduler time. Every frame adds the frame's dt to the
// elapsed time (the first frame after start counts in full) and calls update() with the
// progress elapsed / duration, clamped to [0, 1] so the last frame lands exactly on the end.
// A zero duration completes in its first step.
#include "engine/actions/Action.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
  public:
    // Elapsed time this close to the end (seconds) counts as done: float dt sums drift a little.
    static constexpr double kDoneEpsilon = 1e-6;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    double getElapsed() const { return elapsed_; }

  protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double elapsed_ = 0;
};

}  // namespace eng
