/*
 * Passes the same running time to all its actions, each capped at its own length. create() takes
 * the longest duration as the spawn's own, and updateAt() uses finished_ to run an action's end
 * once. running_ lets stop() reach the actions only once per start.
 */
#include "engine/actions/Spawn.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn::~Spawn() {
    releaseGroupParts(actions_);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    // Sized once, so that the lists follow the spawn in the action storage.
    spawn->actions_.reserve(actions.size());
    spawn->finished_.reserve(actions.size());
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        longest = std::max(longest, action->getDuration());
        spawn->actions_.emplace_back(action);
    }
    if (spawn->actions_.empty()) {
        delete spawn;
        ENG_LOG_WARN("eng", "a spawn needs at least one action");
        return nullptr;
    }
    // Sized after the nulls are dropped, so finished_[i] belongs to actions_[i].
    spawn->finished_.assign(spawn->actions_.size(), 0);
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    running_ = true;
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& action : actions_) {
        action->startWithTarget(target);
        // Starting an action may take the target away; the remaining ones are then not started.
        if (!target_) return;
    }
}

void Spawn::stop() {
    if (running_) {
        running_ = false;
        for (auto& action : actions_) action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float time) {
    updateAt(time * static_cast<double>(duration_));
}

void Spawn::updateAt(double seconds) {
    if (!target_) return;
    const bool atEnd = seconds >= static_cast<double>(duration_);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* action = actions_[i].get();
        const double length = action->getDuration();
        const bool reachesEnd = atEnd || seconds >= length;
        if (reachesEnd && finished_[i]) continue;
        // With lengths 1 and 3, second 1.5 gives the first action its end at 1 and the second 1.5;
        // later frames pass over the first. The flag is written on each update that runs, so if
        // time goes back before an action's end it clears and the action runs again. A zero-length
        // action finishes on the first update.
        finished_[i] = reachesEnd;
        action->updateAt(reachesEnd ? length : seconds);
        if (!target_) return;
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (const auto& action : actions_) {
        FiniteTimeAction* r = action->reverse();
        if (!r) return nullptr;
        // In a spawn of 3 seconds, the reverse of a 1-second action waits 2 seconds and then runs,
        // ending at 3; the longest gets no delay.
        const float wait = duration_ - action->getDuration();
        if (wait > 0) r = Sequence::create(DelayTime::create(wait), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace eng
