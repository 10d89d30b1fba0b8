/*
 * Maps one running time onto a list of actions through a table of start times. create() builds the
 * table, update() turns progress into seconds, and updateAt() finds the action for that moment.
 * current_ and currentRunning_ carry the position from frame to frame, so startWithTarget() has to
 * reset them before a new run.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cfloat>

namespace eng {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence::~Sequence() {
    releaseGroupParts(actions_);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    // Sized once, so that the lists follow the sequence in the action storage.
    sequence->actions_.reserve(actions.size());
    sequence->starts_.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        // The start is the total before this action is added: durations 1, 0.5 and 2 give starts
        // 0, 1 and 1.5 and a total of 3.5.
        sequence->starts_.push_back(sequence->total_);
        sequence->total_ += action->getDuration();
        sequence->actions_.emplace_back(action);
    }
    if (sequence->actions_.empty()) {
        delete sequence;
        ENG_LOG_WARN("eng", "a sequence needs at least one action");
        return nullptr;
    }
    // The sum is kept as a double; the cap keeps it within what a float can hold.
    sequence->initWithDuration(static_cast<float>(std::min(sequence->total_, static_cast<double>(FLT_MAX))));
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means no action entered yet, so a first update that lands late still runs the earlier
    // ones from index 0.
    current_ = -1;
    currentRunning_ = false;
}

void Sequence::stop() {
    if (current_ >= 0 && currentRunning_) {
        // Cleared before the call, so a nested stop() does not stop the action twice.
        currentRunning_ = false;
        actions_[static_cast<std::size_t>(current_)]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float time) {
    updateAt(time * static_cast<double>(duration_));
}

void Sequence::updateAt(double seconds) {
    if (!target_) return;
    const int count = static_cast<int>(actions_.size());
    const bool atEnd = seconds >= static_cast<double>(duration_);
    int k = 0;
    while (k + 1 < count && seconds >= starts_[static_cast<std::size_t>(k + 1)]) ++k;

    if (k != current_) {
        if (current_ >= 0 && currentRunning_) {
            FiniteTimeAction* previous = actions_[static_cast<std::size_t>(current_)].get();
            // Only a move forwards finishes the previous action; when time goes back it is just
            // stopped.
            if (k > current_) previous->update(1);
            // Any step may take the target away (a removal, a stop of all its actions).
            if (!target_) return;
            currentRunning_ = false;
            previous->stop();
            if (!target_) return;
        }
        // With durations 1, 0 and 2 the starts are 0, 1 and 1, so at second 1 the search goes
        // straight to index 2 and the instant action runs here.
        for (int i = current_ + 1; i < k; ++i) {
            FiniteTimeAction* skipped = actions_[static_cast<std::size_t>(i)].get();
            skipped->startWithTarget(target_);
            skipped->update(1);
            if (!target_) return;
            skipped->stop();
            if (!target_) return;
        }
        current_ = k;
        currentRunning_ = true;
        actions_[static_cast<std::size_t>(k)]->startWithTarget(target_);
    }

    FiniteTimeAction* action = actions_[static_cast<std::size_t>(k)].get();
    double local = seconds - starts_[static_cast<std::size_t>(k)];
    // Uses the action's own length, since subtracting its start from the rounded float duration
    // could fall just short of it.
    if (atEnd && k == count - 1) local = action->getDuration();
    action->updateAt(std::clamp(local, 0.0, static_cast<double>(action->getDuration())));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace eng
