#pragma once
// Runs an interval action again and again until stopped. The time past the end of one round
// carries into the next, so rounds stay exact at any frame rate. Its duration is the largest
// float: inside a sequence nothing after it runs, inside a spawn it runs beside the others.
// The reverse repeats the reverse forever.
//
// A frame that spans more rounds than kMaxRoundsPerFrame (a body shorter than a frame's step)
// catches up in time, not in work: the round in progress ends, at most that many rounds run in
// all, and the rounds before the last ones are dropped. The loop stays in phase with the clock;
// what the dropped rounds would have added (the deltas of "by" actions) is never applied, so a
// loop of moves by travels only the rounds that ran. See docs/resource-budgets.md.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SceneBudget.h"

namespace eng {

class RepeatForever : public ActionInterval {
  public:
    // Rounds ended in one frame at most: a frame's action work stays a few bodies' worth
    // whatever a theme makes the body's duration.
    static constexpr unsigned long long kMaxRoundsPerFrame = SceneBudget::kMaxLoopRoundsPerFrame;

    static RepeatForever* create(ActionInterval* action);
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float time) override;
    void updateAt(double seconds) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

  private:
    RepeatForever() = default;
    RefPtr<ActionInterval> inner_;
    unsigned long long round_ = 0;
    bool innerRunning_ = false;
};

}  // namespace eng
