#include "engine/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Float steps of 1/fps rarely add up to an interval exactly; this keeps a timer of 0.1 s
// stepped three times by 1/30 s from slipping a whole frame.
constexpr double kTimeEpsilon = 1e-5;
// Dead timers kept for reuse, at most, and the spare ones kept ready outside a step.
constexpr std::size_t kMaxKeptTimers = 64;
constexpr std::size_t kSpareTimers = 8;
}  // namespace

struct Scheduler::Timer {
    Callback callback;
    void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    unsigned int repeat = kRepeatForever;
    unsigned int timesExecuted = 0;
    double elapsed = 0;      // towards the next firing
    double sinceFiring = 0;  // handed to the callback
    bool waitingForDelay = false;
    bool paused = false;
    bool dead = false;
    bool poll = false;
    QuietFunction quiet;
};

struct Scheduler::UpdateEntry {
    Callback callback;
    IdleFunction idle;
    void* target = nullptr;
    int priority = 0;
    unsigned long long arrival = 0;
    bool paused = false;
    bool dead = false;
};

Scheduler* Scheduler::create() {
    auto* scheduler = new Scheduler();
    scheduler->freeTimers_.reserve(kMaxKeptTimers);
    scheduler->autorelease();
    return scheduler;
}

Scheduler::~Scheduler() {
    for (Timer* timer : timers_) delete timer;
    for (Timer* timer : freeTimers_) delete timer;
    for (UpdateEntry* entry : updates_) delete entry;
    for (UpdateEntry* entry : pendingUpdates_) delete entry;
}

void Scheduler::schedule(Callback callback, void* target, const std::string& key, float interval,
                         unsigned int repeat, float delay, bool paused) {
    ENG_FAIL_COND(!callback || !target);
    // Scheduling a key again starts it over with the new parameters.
    unschedule(key, target);
    Timer* timer = takeTimer();
    // Spares are made outside a step (a scene being built, a touch, a task), so that what the
    // callbacks of a running scene schedule (a label's pause and its end) finds a timer ready.
    if (!updating_)
        while (freeTimers_.size() < kSpareTimers) freeTimers_.push_back(new Timer());
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0;
    timer->paused = paused || targetMarkedPaused(target);
    // Appended entries are not reached by a step already running: it stops at the size it began with.
    timers_.push_back(timer);
}

Scheduler::Timer* Scheduler::takeTimer() {
    if (freeTimers_.empty()) return new Timer();
    Timer* timer = freeTimers_.back();
    freeTimers_.pop_back();
    return timer;
}

void Scheduler::keepTimer(Timer* timer) {
    if (freeTimers_.size() >= kMaxKeptTimers) {
        delete timer;
        return;
    }
    // Fresh in every field, so what its callbacks hold (nodes, engine objects) goes now, as with
    // a deleted timer; the key keeps its storage for the next one.
    std::string key = std::move(timer->key);
    key.clear();
    *timer = Timer{};
    timer->key = std::move(key);
    freeTimers_.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (Timer* timer : timers_) {
        if (!timer->dead && timer->target == target && timer->key == key) {
            timer->dead = true;
            hasDead_ = true;
        }
    }
    if (!updating_) removeDeadEntries();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer* timer) {
        return !timer->dead && timer->target == target && timer->key == key;
    });
}

void Scheduler::insertUpdate(UpdateEntry* entry) {
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), entry, [](const UpdateEntry* a, const UpdateEntry* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
        });
    updates_.insert(position, entry);
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    ENG_FAIL_COND(!callback || !target);
    unscheduleUpdate(target);
    auto* entry = new UpdateEntry();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    entry->arrival = arrivalCounter_++;
    entry->paused = paused || targetMarkedPaused(target);
    if (updating_) {
        pendingUpdates_.push_back(entry);
    } else {
        insertUpdate(entry);
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto kill = [&](UpdateEntry* entry) {
        if (!entry->dead && entry->target == target) {
            entry->dead = true;
            hasDead_ = true;
        }
    };
    std::for_each(updates_.begin(), updates_.end(), kill);
    std::for_each(pendingUpdates_.begin(), pendingUpdates_.end(), kill);
    if (!updating_) removeDeadEntries();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer* timer : timers_) {
        if (timer->target == target) timer->dead = true;
    }
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) entry->dead = true;
    }
    for (UpdateEntry* entry : pendingUpdates_) {
        if (entry->target == target) entry->dead = true;
    }
    pausedTargets_.erase(target);
    hasDead_ = true;
    if (!updating_) removeDeadEntries();
}

void Scheduler::unscheduleAll() {
    for (Timer* timer : timers_) timer->dead = true;
    for (UpdateEntry* entry : updates_) entry->dead = true;
    for (UpdateEntry* entry : pendingUpdates_) entry->dead = true;
    pausedTargets_.clear();
    hasDead_ = true;
    if (!updating_) removeDeadEntries();
}

void Scheduler::pauseTarget(void* target) {
    pausedTargets_.insert(target);
    for (Timer* timer : timers_) {
        if (timer->target == target) timer->paused = true;
    }
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) entry->paused = true;
    }
    for (UpdateEntry* entry : pendingUpdates_) {
        if (entry->target == target) entry->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    pausedTargets_.erase(target);
    for (Timer* timer : timers_) {
        if (timer->target == target) timer->paused = false;
    }
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) entry->paused = false;
    }
    for (UpdateEntry* entry : pendingUpdates_) {
        if (entry->target == target) entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    if (targetMarkedPaused(target)) return true;
    // A target whose every live entry was scheduled paused (a node off stage) counts as paused.
    bool any = false;
    for (const Timer* timer : timers_) {
        if (timer->dead || timer->target != target) continue;
        if (!timer->paused) return false;
        any = true;
    }
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry* entry : *list) {
            if (entry->dead || entry->target != target) continue;
            if (!entry->paused) return false;
            any = true;
        }
    }
    return any;
}

void Scheduler::update(float dt) {
    if (updating_) {
        ENG_LOG_WARN("eng", "Scheduler::update called from inside a scheduler callback; ignored");
        return;
    }
    updating_ = true;
    mayHaveChanged_ = false;
    double step = static_cast<double>(dt) * timeScale_;

    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* entry = updates_[i];
        if (entry->dead || entry->paused) continue;
        // Asked before the call: the step that empties a particle system still changed it.
        if (!entry->idle || !entry->idle()) mayHaveChanged_ = true;
        entry->callback(static_cast<float>(step));
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* timer = timers_[i];
        if (timer->dead || timer->paused) continue;
        timer->elapsed += step;
        timer->sinceFiring += step;
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeEpsilon < due) continue;
        // At most one firing a frame; the remainder is carried (up to one interval) so a
        // timer keeps its rhythm without bursting after a long frame.
        timer->elapsed = std::min(timer->elapsed - due, timer->interval);
        if (timer->elapsed < 0) timer->elapsed = 0;
        timer->waitingForDelay = false;
        double sinceFiring = timer->sinceFiring;
        timer->sinceFiring = 0;
        ++timer->timesExecuted;
        bool finished = timer->repeat != kRepeatForever && timer->timesExecuted > timer->repeat;
        // Mark a last firing dead before calling, so that the callback may schedule the key afresh.
        if (finished) {
            timer->dead = true;
            hasDead_ = true;
        }
        if (!timer->poll) mayHaveChanged_ = true;
        // A timer killed by its own callback stays allocated until the step ends, so the call is safe.
        timer->callback(static_cast<float>(sinceFiring));
    }

    updating_ = false;
    for (UpdateEntry* entry : pendingUpdates_) {
        if (entry->dead) {
            delete entry;
        } else {
            insertUpdate(entry);
        }
    }
    pendingUpdates_.clear();
    removeDeadEntries();
}

void Scheduler::removeDeadEntries() {
    if (!hasDead_) return;
    hasDead_ = false;
    auto timerEnd = std::remove_if(timers_.begin(), timers_.end(), [this](Timer* timer) {
        if (!timer->dead) return false;
        keepTimer(timer);
        return true;
    });
    timers_.erase(timerEnd, timers_.end());
    auto updateEnd = std::remove_if(updates_.begin(), updates_.end(), [](UpdateEntry* entry) {
        if (!entry->dead) return false;
        delete entry;
        return true;
    });
    updates_.erase(updateEnd, updates_.end());
}

bool Scheduler::hasActiveTimers() const {
    auto live = [](const auto* entry) { return !entry->dead && !entry->paused; };
    return std::any_of(timers_.begin(), timers_.end(), live) ||
           std::any_of(updates_.begin(), updates_.end(), live) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), live);
}

void Scheduler::setTimerPoll(const std::string& key, void* target, QuietFunction secondsUntilChange) {
    for (Timer* timer : timers_) {
        if (timer->dead || timer->target != target || timer->key != key) continue;
        timer->poll = true;
        timer->quiet = std::move(secondsUntilChange);
        return;
    }
    ENG_LOG_WARN("eng", "Scheduler::setTimerPoll: no timer \"%s\" for this target", key.c_str());
}

void Scheduler::setUpdateIdleQuery(void* target, IdleFunction idle) {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry* entry : *list) {
            if (entry->dead || entry->target != target) continue;
            entry->idle = std::move(idle);
            return;
        }
    }
    ENG_LOG_WARN("eng", "Scheduler::setUpdateIdleQuery: no update callback for this target");
}

double Scheduler::nextChangeDue() const {
    if (!(timeScale_ > 0)) return kNever;
    double earliest = kNever;
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry* entry : *list) {
            if (entry->dead || entry->paused) continue;
            if (!entry->idle || !entry->idle()) return 0;
        }
    }
    for (const Timer* timer : timers_) {
        if (timer->dead || timer->paused) continue;
        const double due = timer->waitingForDelay ? timer->delay : timer->interval;
        double next = std::max(0.0, due - timer->elapsed - kTimeEpsilon);
        if (timer->poll && timer->quiet) {
            const double quiet = timer->quiet();
            if (quiet > next) {
                // Firings before the quiet time find nothing; the first one after it may.
                next =
                    timer->interval > 0
                        ? next + std::ceil((quiet - next) / timer->interval - kTimeEpsilon) * timer->interval
                        : quiet;
            }
        }
        earliest = std::min(earliest, next);
    }
    return earliest / timeScale_;
}

}  // namespace eng
