#pragma once
// Runs actions one after the other. Time is split exactly at the boundaries: when a frame
// crosses from one action into the next, the first is finished at its end state in that same
// frame and the next starts with the remainder, so the result does not depend on the frame
// rate. Actions skipped over by a long frame still run, from start to end. The reverse runs
// the reverses in the opposite order (none when one of them has none).
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Sequence : public ActionInterval {
  public:
    // Null entries are left out (a step without a reverse, say); nullptr when none is left.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void updateAt(double seconds) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    std::size_t size() const { return actions_.size(); }
    FiniteTimeAction* actionAt(std::size_t index) const { return actions_[index].get(); }

    ~Sequence() override;

  private:
    Sequence() = default;

    ActionVector<RefPtr<FiniteTimeAction>> actions_;
    ActionVector<double> starts_;  // start time of each action, seconds from the sequence's start
    double total_ = 0;
    int current_ = -1;
    bool currentRunning_ = false;
};

}  // namespace eng
