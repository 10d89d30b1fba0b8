/*
 * Checks the two wall-clock readings against gettimeofday and each other, and the monotonic clock
 * against its own previous reading.
 */
#include "engine/platform/Time.h"

#include <gtest/gtest.h>

#include <sys/time.h>

namespace {

TEST(Time, WallClockMillisecondsFollowSecondsAndMicroseconds) {
    timeval before{};
    gettimeofday(&before, nullptr);
    const int64_t millis = eng::time::wallClockMillis();
    const int64_t seconds = eng::time::wallClockSeconds();
    // Whole milliseconds, rounded down: 5 s and 1999 µs give 5001. Widening tv_sec first keeps the
    // product in 64 bits.
    const int64_t expectedLow = int64_t(before.tv_sec) * 1000 + before.tv_usec / 1000;
    EXPECT_GE(millis, expectedLow);
    // Taken within a moment of each other; only the order is certain.
    EXPECT_LE(millis / 1000, seconds);
    EXPECT_GE(seconds, int64_t(before.tv_sec));
}

TEST(Time, MonotonicClockNeverGoesBack) {
    double previous = eng::time::monotonicSeconds();
    for (int i = 0; i < 1000; ++i) {
        const double now = eng::time::monotonicSeconds();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

}  // namespace
