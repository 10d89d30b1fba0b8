#pragma once
// Plays an action backwards in time: its state at the end first, at its start last. Grid and
// tile effects reverse this way. The reverse of a reversed action is the action itself.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ReverseTime : public ActionInterval {
  public:
    static ReverseTime* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    ReverseTime* clone() const override;
    ActionInterval* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  private:
    ReverseTime() = default;
    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
};

}  // namespace eng
