/*
 * Drives a Scheduler with fixed frames of 1/30 s and checks which callbacks run, in which frame
 * and in what order. Timers are found by key and target together, per-frame updates by target
 * alone. Each step runs the updates by priority and then the timers, and callbacks may change
 * either set while the step is under way. Pausing and time scale are checked by counting firings
 * over a known number of frames.
 */
#include "engine/Scheduler.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At this length 0.1 s comes to three frames and 0.2 s to six, which is where the expected frame
// numbers come from.
constexpr float kFrame = 1.0f / 30;

struct SchedulerTest : testing::Test {
    eng::RefPtr<eng::Scheduler> scheduler{eng::Scheduler::create()};
    // Targets are told apart by address; the values of these ints are not used.
    int targetA = 0, targetB = 0;
    void step(int frames) {
        for (int i = 0; i < frames; ++i) scheduler->update(kFrame);
    }
};

// The repeat count is the number of firings after the first, so 2 gives three. A delay stands in
// for the first interval: 0.5 s and then 0.1 s fire at frames 15 and 18, not 18 and 21.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> firingFrames;  // 1-based frame numbers at which the timer fired
};

TEST_F(SchedulerTest, TimerFiringsFollowIntervalRepeatAndDelay) {
    const TimerCase cases[] = {
        {"every frame", 0, eng::Scheduler::kRepeatForever, 0, 4, {1, 2, 3, 4}},
        {"every 0.1 s", 0.1f, eng::Scheduler::kRepeatForever, 0, 10, {3, 6, 9}},
        {"repeat 2 means three firings", 0.1f, 2, 0, 30, {3, 6, 9}},
        {"once after a delay", 0, 0, 0.2f, 30, {6}},
        {"delay then interval", 0.1f, 1, 0.5f, 30, {15, 18}},
        {"repeat 0 without delay fires once", 0.1f, 0, 0, 30, {3}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> fired;
        // The callback holds this variable by reference, and the loop below counts with it rather
        // than with one of its own, so each firing records the current frame.
        int frame = 0;
        scheduler->schedule([&](float) { fired.push_back(frame); }, &targetA, "t", c.interval, c.repeat,
                            c.delay, false);
        for (frame = 1; frame <= c.frames; ++frame) scheduler->update(kFrame);
        EXPECT_EQ(fired, c.firingFrames);
        // The endless timers must go before the next case, as their callbacks refer to variables
        // that end with this pass of the loop.
        scheduler->unscheduleAll();
    }
}

TEST_F(SchedulerTest, CallbackReceivesTimeSinceItsLastFiring) {
    std::vector<float> dts;
    // Repeat 1 gives two firings, at frames 3 and 6. Each gets the 0.1 s since the one before, not
    // the length of a single frame.
    scheduler->schedule([&](float dt) { dts.push_back(dt); }, &targetA, "t", 0.1f, 1, 0, false);
    step(6);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.1f, 1e-4);
    EXPECT_NEAR(dts[1], 0.1f, 1e-4);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsTimersUntilResumed) {
    int fired = 0;
    scheduler->schedule([&](float) { ++fired; }, &targetA, "t", 0, eng::Scheduler::kRepeatForever, 0, false);
    scheduler->pauseTarget(&targetA);
    step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    // Scheduled while paused: starts paused as well.
    int late = 0;
    scheduler->schedule([&](float) { ++late; }, &targetA, "late", 0, eng::Scheduler::kRepeatForever, 0,
                        false);
    step(1);
    EXPECT_EQ(late, 0);
    scheduler->resumeTarget(&targetA);
    step(2);
    // Just the two frames after the resume count; those spent paused are not made up for.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(late, 2);
    EXPECT_FALSE(scheduler->isTargetPaused(&targetA));
}

TEST_F(SchedulerTest, ScheduledPausedCountsAsPausedTarget) {
    int fired = 0;
    scheduler->schedule([&](float) { ++fired; }, &targetA, "t", 0, eng::Scheduler::kRepeatForever, 0, true);
    step(2);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    // A paused timer is still scheduled but does not count as active.
    EXPECT_FALSE(scheduler->hasActiveTimers());
    scheduler->resumeTarget(&targetA);
    step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(scheduler->hasActiveTimers());
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleDuringTheStep) {
    std::vector<std::string> calls;
    // A timer that removes itself, one that removes the next one, and one that adds a new timer.
    scheduler->schedule(
        [&](float) {
            calls.push_back("self");
            scheduler->unschedule("self", &targetA);
        },
        &targetA, "self", 0, eng::Scheduler::kRepeatForever, 0, false);
    scheduler->schedule(
        [&](float) {
            calls.push_back("killer");
            scheduler->unschedule("victim", &targetB);
            scheduler->schedule([&](float) { calls.push_back("newcomer"); }, &targetB, "newcomer", 0,
                                eng::Scheduler::kRepeatForever, 0, false);
        },
        &targetA, "killer", 0, 0, 0, false);
    // The victim comes after the killer in the order of scheduling, so it is removed before its
    // turn in this very step.
    scheduler->schedule([&](float) { calls.push_back("victim"); }, &targetB, "victim", 0,
                        eng::Scheduler::kRepeatForever, 0, false);
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer"}));
    calls.clear();
    step(2);
    // The newcomer joins from the next frame; nothing unscheduled comes back.
    EXPECT_EQ(calls, (std::vector<std::string>{"newcomer", "newcomer"}));
    EXPECT_FALSE(scheduler->isScheduled("self", &targetA));
    // The killer has repeat 0 and goes away by itself after its single firing.
    EXPECT_FALSE(scheduler->isScheduled("killer", &targetA));
}

TEST_F(SchedulerTest, LastFiringMayScheduleItsOwnKeyAgain) {
    int fired = 0;
    // A named std::function, so that the callback can refer to itself. It schedules its key while
    // that key's last firing is still running; ending the old timer must not take the new one with
    // it. The firings fall on frames 3, 6 and 9, well within the 20 stepped.
    std::function<void(float)> again = [&](float) {
        ++fired;
        if (fired < 3) scheduler->schedule(again, &targetA, "once", 0, 0, 0.1f, false);
    };
    scheduler->schedule(again, &targetA, "once", 0, 0, 0.1f, false);
    step(20);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(scheduler->isScheduled("once", &targetA));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    std::vector<std::string> order;
    int targetC = 0, targetD = 0;
    // Scheduled first and yet expected last, because timers wait for the updates. Likewise b5
    // arrives before a0 and c0 but has the higher number, while those two share priority 0 and
    // keep their order of arrival.
    scheduler->schedule([&](float) { order.push_back("timer"); }, &targetD, "t", 0,
                        eng::Scheduler::kRepeatForever, 0, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("b5"); }, &targetB, 5, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("a0"); }, &targetA, 0, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("c0"); }, &targetC, 0, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("system"); }, scheduler.get(),
                              eng::Scheduler::kPrioritySystem, false);
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "a0", "c0", "b5", "timer"}));
}

TEST_F(SchedulerTest, UpdateAddedOrRemovedFromAnUpdateTakesEffectNextFrame) {
    std::vector<std::string> order;
    scheduler->scheduleUpdate(
        [&](float) {
            order.push_back("a");
            scheduler->unscheduleUpdate(&targetA);
            // Priority -10 would put b ahead of a, but the running step does not go back for it.
            // In the second step b runs and a, removed by its own callback, does not.
            scheduler->scheduleUpdate([&](float) { order.push_back("b"); }, &targetB, -10, false);
        },
        &targetA, 0, false);
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOthers) {
    int a = 0, b = 0;
    scheduler->schedule([&](float) { ++a; }, &targetA, "t", 0, eng::Scheduler::kRepeatForever, 0, false);
    scheduler->scheduleUpdate([&](float) { ++a; }, &targetA, 0, false);
    // Both targets use the key "t", so the removal has to go by target. For target A it must take
    // the timer and the update alike.
    scheduler->schedule([&](float) { ++b; }, &targetB, "t", 0, eng::Scheduler::kRepeatForever, 0, false);
    scheduler->unscheduleAllForTarget(&targetA);
    step(2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST_F(SchedulerTest, TimeScaleStretchesTime) {
    int fired = 0;
    scheduler->setTimeScale(0.5f);
    scheduler->schedule([&](float) { ++fired; }, &targetA, "t", 0.1f, eng::Scheduler::kRepeatForever, 0,
                        false);
    // At half speed the 0.1 s interval takes 0.2 s of frame time, which is six frames; five bring
    // it to about 0.083 s.
    step(5);
    EXPECT_EQ(fired, 0);
    step(1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
