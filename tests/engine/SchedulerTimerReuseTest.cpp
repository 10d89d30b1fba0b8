// Timers stopped and scheduled again come from the scheduler's kept timers: each one starts as
// a new timer would, and what a stopped timer's callback holds is let go at once.
#include "engine/Scheduler.h"

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30;

struct SchedulerTimerReuse : testing::Test {
    eng::RefPtr<eng::Scheduler> scheduler{eng::Scheduler::create()};
    int targetA = 0, targetB = 0;
};

TEST_F(SchedulerTimerReuse, ATickPausedByAOnceTimerKeepsTheRhythmOfNewTimers) {
    // A tick every 0.1 s that, every third firing, stops itself for a 0.2 s pause and starts
    // again when the pause ends: the rhythm of two fresh timers taking turns.
    std::vector<int> ticks, pauses;
    int frame = 0, count = 0;
    std::function<void(float)> tick;
    auto startTicks = [&] {
        scheduler->schedule(tick, &targetA, "tick", 0.1f, eng::Scheduler::kRepeatForever, 0, false);
    };
    tick = [&](float) {
        ticks.push_back(frame);
        if (++count % 3) return;
        scheduler->unschedule("tick", &targetA);
        scheduler->schedule(
            [&](float) {
                pauses.push_back(frame);
                startTicks();
            },
            &targetA, "pause", 0, 0, 0.2f, false);
    };
    startTicks();
    for (frame = 1; frame <= 40; ++frame) scheduler->update(kFrame);
    EXPECT_EQ(ticks, (std::vector<int>{3, 6, 9, 18, 21, 24, 33, 36, 39}));
    EXPECT_EQ(pauses, (std::vector<int>{15, 30}));
}

TEST_F(SchedulerTimerReuse, AKeptTimerCarriesNothingOver) {
    // Paused, half-way through its delay, fired twice: none of it reaches the next timer.
    int fired = 0;
    scheduler->schedule([&](float) { ++fired; }, &targetB, "old", 0.1f, 1, 0.5f, true);
    scheduler->resumeTarget(&targetB);
    for (int i = 0; i < 21; ++i) scheduler->update(kFrame);
    EXPECT_EQ(fired, 2);
    scheduler->unschedule("old", &targetB);
    std::vector<float> dts;
    scheduler->schedule([&](float dt) { dts.push_back(dt); }, &targetA, "new", 0.1f, 0, 0, false);
    EXPECT_FALSE(scheduler->isTargetPaused(&targetA));
    for (int i = 0; i < 9; ++i) scheduler->update(kFrame);
    ASSERT_EQ(dts.size(), 1u);  // repeat 0: one firing, after one interval
    EXPECT_NEAR(dts[0], 0.1f, 1e-4);
}

TEST_F(SchedulerTimerReuse, StoppedTimersLetGoOfWhatTheirCallbacksHold) {
    // More timers than the scheduler keeps, stopped outside and inside a step.
    constexpr int kTimers = 100;
    eng::RefPtr<eng::Array> held(eng::Array::create());
    const unsigned int alone = held->getReferenceCount();
    std::vector<int> targets(kTimers);
    for (int& target : targets) {
        eng::RefPtr<eng::Array> copy = held;
        scheduler->schedule([copy](float) {}, &target, "t", 0, eng::Scheduler::kRepeatForever, 0, false);
    }
    EXPECT_EQ(held->getReferenceCount(), alone + kTimers);
    for (int i = 0; i < kTimers / 2; ++i) scheduler->unschedule("t", &targets[i]);
    EXPECT_EQ(held->getReferenceCount(), alone + kTimers / 2);
    scheduler->schedule([&](float) { scheduler->unscheduleAll(); }, &targetA, "stop", 0, 0, 0, false);
    scheduler->update(kFrame);
    EXPECT_EQ(held->getReferenceCount(), alone);
    // The kept timers serve new keys as well as new ones would.
    int fired = 0;
    for (int& target : targets)
        scheduler->schedule([&](float) { ++fired; }, &target, "again", 0, 0, 0, false);
    scheduler->update(kFrame);
    EXPECT_EQ(fired, kTimers);
}

}  // namespace
