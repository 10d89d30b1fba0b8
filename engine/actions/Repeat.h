#pragma once
// Runs an action a number of times in a row; each round restarts it from the target's state
// at that moment. Round boundaries are split exactly like a sequence's. The reverse repeats
// the reverse.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void updateAt(double seconds) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned int getTimes() const { return times_; }

  private:
    Repeat() = default;
    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 1;
    unsigned int round_ = 0;
    bool innerRunning_ = false;
    bool finished_ = false;
};

}  // namespace eng
