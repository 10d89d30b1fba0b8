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
    // originalTarget_ stays set, so ActionManager::removeAction can still look up a stopped
    // action.
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void FiniteTimeAction::updateAt(double seconds) {
    // Avoids a division by zero: without a duration the action goes straight to its end state.
    if (duration_ <= 0) {
        update(1);
        return;
    }
    update(static_cast<float>(std::clamp(seconds / duration_, 0.0, 1.0)));
}

namespace {

// Set when this thread's list of parts waiting for release is gone (at the thread's exit); it
// needs no destruction, so it still says so to groups let go of after that.
thread_local bool t_pendingPartsGone = false;

struct PendingParts {
    std::vector<Action*> parts;
    bool releasing = false;
    ~PendingParts() { t_pendingPartsGone = true; }
};

}  // namespace

void releaseGroupParts(ActionVector<RefPtr<FiniteTimeAction>>& parts) {
    // A group a static holds goes at exit, after the thread's list: it lets go of its parts
    // itself (what statics hold is not nested thousands deep).
    if (t_pendingPartsGone) {
        for (RefPtr<FiniteTimeAction>& part : parts) part.reset();
        return;
    }
    // Per thread: a group may go on any thread that held the last reference.
    static thread_local PendingParts pending;
    for (RefPtr<FiniteTimeAction>& part : parts) {
        if (!part) continue;
        // The list's reference moves to pending.
        part->retain();
        pending.parts.push_back(part.get());
        part.reset();
    }
    if (pending.releasing) return;
    pending.releasing = true;
    while (!pending.parts.empty()) {
        Action* part = pending.parts.back();
        pending.parts.pop_back();
        part->release();
    }
    pending.releasing = false;
}

}  // namespace eng
