#pragma once
// Runs an interval action again and again until stopped. The time past the end of one round
// carries into the next, so rounds stay exact at any frame rate. Its duration is the largest
// float: inside a sequence nothing after it runs, inside a spawn it runs beside the others.
// The reverse repeats the reverse forever.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class RepeatForever : public ActionInterval {
  public:
    // Guards a frame that spans absurdly many rounds of a very short action.
    static constexpr unsigned long long kMaxRoundsPerFrame = 100000;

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
