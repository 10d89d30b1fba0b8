#pragma once
// The local time the widgets show. Normally the device clock broken down in the process's time
// zone (TZ is honoured); a test or the command line may pin it to a moment instead, after which
// it runs on with the director's scene time, so stepping frames across a minute changes the
// minute exactly as a real clock would.
#include <cstdint>
#include <ctime>
#include <string>

namespace eng {

class TimeOfDay {
  public:
    // From now on the clock reads epochSeconds plus the scene time stepped since this call.
    static void setFixed(int64_t epochSeconds);
    // Back to the device clock.
    static void useDeviceClock();
    static bool isFixed();

    // Whole seconds since the epoch: the pinned moment run on, or the device clock.
    static int64_t nowSeconds();
    // nowSeconds() broken down in local time.
    static std::tm localNow();
    // Seconds (with the fraction) until the local minute, and the local day, turns: when a
    // clock or a date next changes.
    static double secondsToNextMinute();
    static double secondsToNextDay();

    // "YYYY-MM-DDTHH:MM:SS" read as local time. False (with why) for anything else, for fields
    // out of range and for moments that do not exist in the zone.
    static bool parseLocal(const std::string& text, int64_t& epochSeconds, std::string& why);
};

}  // namespace eng
