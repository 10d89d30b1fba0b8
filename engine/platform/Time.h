#pragma once
// Clocks: a monotonic one for frame timing (never jumps with the wall clock) and the wall
// clock for what the user sees (widgets, the host's getCurrentTime).
#include <cstdint>

namespace eng::time {

// Seconds since an arbitrary fixed point; only differences mean anything.
double monotonicSeconds();
// Milliseconds since the epoch: seconds × 1000 + microseconds / 1000, as gettimeofday gives them.
int64_t wallClockMillis();
// Whole seconds since the epoch.
int64_t wallClockSeconds();

}  // namespace eng::time
