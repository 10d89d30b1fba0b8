#include "engine/actions/Action.h"

#include "engine/base/SceneBudget.h"

#include <algorithm>

namespace eng {

ObjectPool& Action::pool() {
    // Never destroyed: actions may still be released while the program exits.
    static ObjectPool* const actions = new ObjectPool;
    return *actions;
}

Action::Action() {
    SceneBudget::count(SceneBudget::Resource::Actions);
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void FiniteTimeAction::updateAt(double seconds) {
    if (duration_ <= 0) {
        update(1);
        return;
    }
    update(static_cast<float>(std::clamp(seconds / duration_, 0.0, 1.0)));
}

}  // namespace eng
