#include "engine/actions/Action.h"

#include "engine/base/SceneBudget.h"

#include <algorithm>
#include <vector>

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

void releaseGroupParts(ActionVector<RefPtr<FiniteTimeAction>>& parts) {
    // Per thread: a group may go on any thread that held the last reference.
    static thread_local std::vector<Action*> pending;
    static thread_local bool releasing = false;
    for (RefPtr<FiniteTimeAction>& part : parts) {
        if (!part) continue;
        // The list's reference moves to pending.
        part->retain();
        pending.push_back(part.get());
        part.reset();
    }
    if (releasing) return;
    releasing = true;
    while (!pending.empty()) {
        Action* part = pending.back();
        pending.pop_back();
        part->release();
    }
    releasing = false;
}

}  // namespace eng
