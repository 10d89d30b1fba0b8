#pragma once
// Runs actions at the same time; it lasts as long as the longest of them. Each action stops
// with the spawn. The reverse runs every reverse so that it ends with the spawn (a shorter
// action waits first), none when one of them has none.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Spawn : public ActionInterval {
  public:
    // Null entries are left out; nullptr when none is left.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void updateAt(double seconds) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

    std::size_t size() const { return actions_.size(); }
    FiniteTimeAction* actionAt(std::size_t index) const { return actions_[index].get(); }

    ~Spawn() override;

  private:
    Spawn() = default;
    ActionVector<RefPtr<FiniteTimeAction>> actions_;
    // Whether each action has reached its end: a short one (an instant one above all) runs
    // its end once, not again every frame.
    ActionVector<char> finished_;
    bool running_ = false;
};

}  // namespace eng
