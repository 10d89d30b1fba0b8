/*
 * Reads the system clocks afresh on each call and keeps no state.
 */
#include "engine/platform/Time.h"

#include <sys/time.h>

#include <ctime>

namespace eng::time {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int64_t wallClockMillis() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Seconds are widened before the multiplication so a 32-bit time_t cannot overflow; 1999
    // microseconds count as 1 ms.
    return static_cast<int64_t>(now.tv_sec) * 1000 + static_cast<int64_t>(now.tv_usec) / 1000;
}

int64_t wallClockSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace eng::time
