/*
 * Supplies the current time either from the device clock or from a pinned moment advanced by the
 * director's scene time. One static Pinned record holds that choice, and every reading goes
 * through it. The waits until the next minute or day take whole seconds and a fraction from
 * nowExact, then work in broken-down local time. parseLocal goes the other way, from text to epoch
 * seconds, without touching the pinned state.
 */
#include "engine/TimeOfDay.h"

#include "engine/Director.h"
#include "engine/platform/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

struct Pinned {
    bool fixed = false;
    int64_t epochSeconds = 0;
    double sceneTimeAtPin = 0;
};

Pinned& pinned() {
    static Pinned state;
    return state;
}

double sceneTime() {
    return Director::getInstance()->getTotalTime();
}

}  // namespace

void TimeOfDay::setFixed(int64_t epochSeconds) {
    Pinned& state = pinned();
    state.fixed = true;
    state.epochSeconds = epochSeconds;
    state.sceneTimeAtPin = sceneTime();
}

void TimeOfDay::useDeviceClock() {
    // The old moment and scene time stay in the record but are not read until setFixed overwrites
    // both.
    pinned().fixed = false;
}

bool TimeOfDay::isFixed() {
    return pinned().fixed;
}

int64_t TimeOfDay::nowSeconds() {
    Pinned& state = pinned();
    if (!state.fixed) return time::wallClockSeconds();
    const double now = sceneTime();
    // A director reset starts scene time again at 0: the pinned moment then counts from there.
    if (now < state.sceneTimeAtPin) state.sceneTimeAtPin = now;
    // Frame steps of 1/30 s add up with rounding errors; a hair below a whole second still
    // means that second has passed.
    constexpr double kSlack = 1e-6;
    // Pinned at scene time 5 and read at 64.9999999, the difference of 59.9999999 plus the slack
    // floors to 60.
    return state.epochSeconds + static_cast<int64_t>(std::floor(now - state.sceneTimeAtPin + kSlack));
}

namespace {

// The clock's whole seconds and the fraction past them, read once.
void nowExact(int64_t& whole, double& fraction) {
    Pinned& state = pinned();
    if (!state.fixed) {
        const int64_t millis = time::wallClockMillis();
        whole = millis / 1000;
        fraction = double(millis % 1000) / 1000;
        return;
    }
    // Must come before the next line: nowSeconds() may move sceneTimeAtPin back after a director
    // reset, and the exact time has to use the same base.
    whole = TimeOfDay::nowSeconds();
    const double exact = double(state.epochSeconds) + (sceneTime() - state.sceneTimeAtPin);
    // The slack can put whole just ahead of exact, which would make the fraction slightly
    // negative; the clamp turns that into 0.
    fraction = std::clamp(exact - double(whole), 0.0, 1.0);
}

std::tm localTimeOf(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

double TimeOfDay::secondsToNextMinute() {
    int64_t whole = 0;
    double fraction = 0;
    nowExact(whole, fraction);
    const std::tm local = localTimeOf(static_cast<std::time_t>(whole));
    // At 45.25 s past the minute this gives 14.75. A leap second reads as tm_sec 60 and is counted
    // as 59, so the wait stays positive.
    return std::max(0.0, 60.0 - (std::min(local.tm_sec, 59) + fraction));
}

double TimeOfDay::secondsToNextDay() {
    int64_t whole = 0;
    double fraction = 0;
    nowExact(whole, fraction);
    const std::time_t seconds = static_cast<std::time_t>(whole);
    std::tm midnight = localTimeOf(seconds);
    // mktime normalises the day after and finds its midnight across a daylight-saving change.
    midnight.tm_mday += 1;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at that midnight, instead of reusing
    // today's flag.
    midnight.tm_isdst = -1;
    const std::time_t next = std::mktime(&midnight);
    if (next == std::time_t(-1)) return secondsToNextMinute();
    // At 23:30:00.5 this gives 1799.5. Both ends are epoch seconds, so a day of 23 or 25 hours
    // comes out at its real length.
    return std::max(0.0, double(next - seconds) - fraction);
}

std::tm TimeOfDay::localNow() {
    return localTimeOf(static_cast<std::time_t>(nowSeconds()));
}

bool TimeOfDay::parseLocal(const std::string& text, int64_t& epochSeconds, std::string& why) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The trailing %c must find nothing, hence exactly 6 conversions.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6 ||
        text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        why = "expected YYYY-MM-DDTHH:MM:SS";
        return false;
    }
    // sscanf also takes blanks and signs within a field: "2024-01-01T 5:00:00" gets past the check
    // above and is refused here. With digits only, no field can be negative, so the range check
    // needs no lower bound for the time.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        if (text[i] < '0' || text[i] > '9') {
            why = "expected YYYY-MM-DDTHH:MM:SS";
            return false;
        }
    }
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 59) {
        why = "a field is out of range";
        return false;
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // mktime normalises 31 April into 1 May and a skipped DST hour into the next: refuse both.
    if (seconds == static_cast<std::time_t>(-1) || local.tm_year != year - 1900 ||
        local.tm_mon != month - 1 || local.tm_mday != day || local.tm_hour != hour ||
        local.tm_min != minute) {
        why = "no such local time";
        return false;
    }
    // Written only on success; after a failure the caller's value is unchanged and why holds the
    // reason.
    epochSeconds = static_cast<int64_t>(seconds);
    return true;
}

}  // namespace eng
