#pragma once
// Runs timers and per-frame update callbacks. Timers belong to a target (any pointer) and a
// key; callbacks may schedule or unschedule anything, including themselves, while the
// scheduler is stepping. Time is whatever dt the director passes: tests step it exactly.
#include "engine/base/Ref.h"

#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class Scheduler : public Ref {
  public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned int kRepeatForever = 0xFFFFFFFEu;
    // Priority of the action manager's update: before every node's update.
    static constexpr int kPrioritySystem = -2147483647 - 1;

    static Scheduler* create();
    ~Scheduler() override;

    // interval 0 fires every frame; repeat counts the firings after the first (kRepeatForever
    // for no end); the first firing comes after delay (if > 0) else after interval.
    void schedule(Callback callback, void* target, const std::string& key, float interval,
                  unsigned int repeat, float delay, bool paused);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    // Update callbacks run every frame before timers, lower priority first, ties in order of arrival.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

    // Whether anything is scheduled that runs on the next frames (used by render on demand).
    bool hasActiveTimers() const;

    // --- Render on demand ------------------------------------------------------------------
    // A frame need not be drawn when no callback of its step can have changed the picture. By
    // default every firing and every update call counts as a change; the owners of callbacks
    // that know better say so here.
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    using QuietFunction = std::function<double()>;
    using IdleFunction = std::function<bool()>;
    // The timer polls: its callback changes what is drawn only through node setters (which ask
    // for a redraw themselves), so a firing alone is no change. secondsUntilChange (may be
    // empty) gives a lower bound of the scene time before a firing can find anything to change.
    void setTimerPoll(const std::string& key, void* target, QuietFunction secondsUntilChange);
    // The target's update callback has nothing to do while idle() is true (a particle system
    // without particles, the action manager without running actions).
    void setUpdateIdleQuery(void* target, IdleFunction idle);
    // Whether the last update() ran an update callback that was not idle or fired a timer that
    // does not poll.
    bool lastUpdateMayHaveChanged() const { return mayHaveChanged_; }
    // Seconds of frame time (dt as passed to update) until the earliest callback that may change
    // the picture: 0 while an update callback is not idle; a timer's next firing, for a poll
    // the first firing at or after its quiet time; kNever when nothing is due.
    double nextChangeDue() const;

  private:
    Scheduler() = default;
    struct Timer;
    // A timer for schedule(): a kept one when there is one, else a new one.
    Timer* takeTimer();
    void keepTimer(Timer* timer);
    struct UpdateEntry;
    void removeDeadEntries();
    void insertUpdate(UpdateEntry* entry);
    bool targetMarkedPaused(void* target) const { return pausedTargets_.count(target) != 0; }

    std::vector<Timer*> timers_;
    // Dead timers kept for the next schedule(), so that a key stopped and scheduled again (a
    // label's pause between two runs of its tick) allocates nothing.
    std::vector<Timer*> freeTimers_;
    std::vector<UpdateEntry*> updates_;
    // Update entries added while stepping wait here, so the sorted list never shifts under the loop.
    std::vector<UpdateEntry*> pendingUpdates_;
    // Targets paused by pauseTarget(): what they schedule later starts paused too.
    std::unordered_set<void*> pausedTargets_;
    bool updating_ = false;
    bool hasDead_ = false;
    bool mayHaveChanged_ = false;
    unsigned long long arrivalCounter_ = 0;
    float timeScale_ = 1;
};

}  // namespace eng
