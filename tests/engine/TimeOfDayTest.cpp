// The widgets' local time: reading "YYYY-MM-DDTHH:MM:SS" in the process's zone, and a pinned
// moment that runs on with the director's scene time.
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/platform/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Switches the process's zone for one test and back to the test main's UTC.
class ZoneGuard {
  public:
    // The third argument lets setenv replace a TZ that is already set, and tzset makes the C
    // library read the new value at once, so conversions after this line use the new zone.
    explicit ZoneGuard(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Goes to UTC, not to the zone found at construction: of two guards in one scope, the first
    // one destroyed already puts the process back in UTC.
    ~ZoneGuard() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // A copy's destructor would switch the zone back while the first guard is still in use.
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;
};

class TimeOfDayTest : public testing::Test {
  protected:
    // The pinned moment and the director's scene time outlive a test, so both are undone here,
    // even after a failed assertion.
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        eng::Director::getInstance()->reset();
    }
};

TEST_F(TimeOfDayTest, ParsesLocalMomentsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int64_t utcSeconds;
    };
    // The expected seconds hold because the zone is UTC here: 2026-02-28T23:59:59 is 1772323199,
    // one second short of 1 March. The refused rows each break one thing, such as a day the month
    // lacks, a space for the T, a missing or extra part, or a sign in place of a digit.
    const Case cases[] = {
        {"2026-12-23T07:05:00", true, 1798009500},
        {"1970-01-01T00:00:00", true, 0},
        {"2026-02-28T23:59:59", true, 1772323199},
        {"2028-02-29T12:00:00", true, 1835438400},
        {"2040-02-29T12:00:00", true, 2214129600},  // past a 32-bit time_t
        {"2026-02-29T12:00:00", false, 0},
        {"2026-04-31T00:00:00", false, 0},
        {"2026-13-01T00:00:00", false, 0},
        {"2026-12-23T24:00:00", false, 0},
        {"2026-12-23T07:60:00", false, 0},
        {"2026-12-23 07:05:00", false, 0},
        {"2026-12-23T07:05", false, 0},
        {"2026-12-23T07:05:00Z", false, 0},
        {"+026-12-23T07:05:00", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that the 1970 row, which expects 0, cannot pass with the output left
        // unwritten.
        int64_t seconds = -1;
        std::string why;
        EXPECT_EQ(eng::TimeOfDay::parseLocal(c.text, seconds, why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(seconds, c.utcSeconds);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST_F(TimeOfDayTest, TheZoneOfTheProcessIsHonoured) {
    int64_t utc = 0, shanghai = 0;
    std::string why;
    ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-12-23T07:05:00", utc, why));
    {
        ZoneGuard zone("Asia/Shanghai");
        ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-12-23T07:05:00", shanghai, why));
        eng::TimeOfDay::setFixed(shanghai);
        const std::tm local = eng::TimeOfDay::localNow();
        EXPECT_EQ(local.tm_hour, 7);
        EXPECT_EQ(local.tm_min, 5);
        // 02:30 on the last Sunday of March does not exist in Berlin.
        ZoneGuard berlin("Europe/Berlin");
        int64_t ignored = 0;
        EXPECT_FALSE(eng::TimeOfDay::parseLocal("2026-03-29T02:30:00", ignored, why));
        EXPECT_EQ(why, "no such local time");
    }
    // 07:05 in Shanghai is 23:05 UTC the day before, so the same text read in UTC is a moment
    // 28800 s later.
    EXPECT_EQ(utc - shanghai, 8 * 3600);
    EXPECT_EQ(eng::TimeOfDay::localNow().tm_hour, 23);  // the same moment read in UTC
}

TEST_F(TimeOfDayTest, AMomentPastTheYear2038ReadsBackAsItself) {
    constexpr int64_t kLeapDay2040Noon = 2214129600;
    eng::TimeOfDay::setFixed(kLeapDay2040Noon);
    const std::tm local = eng::TimeOfDay::localNow();
    // tm_year counts from 1900 and tm_mon from 0, so February 2040 reads as 140 and 1.
    EXPECT_EQ(local.tm_year, 2040 - 1900);
    EXPECT_EQ(local.tm_mon, 1);
    EXPECT_EQ(local.tm_mday, 29);
    EXPECT_EQ(local.tm_hour, 12);
    EXPECT_EQ(local.tm_min, 0);
}

TEST_F(TimeOfDayTest, APinnedMomentRunsOnWithSceneTime) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::TimeOfDay::setFixed(1000);
    EXPECT_TRUE(eng::TimeOfDay::isFixed());
    EXPECT_EQ(eng::TimeOfDay::nowSeconds(), 1000);
    // 29 frames make about 0.97 s, and the part of a second does not show yet.
    for (int i = 0; i < 29; ++i) director->stepFrame(1.0f / 30);
    EXPECT_EQ(eng::TimeOfDay::nowSeconds(), 1000);
    director->stepFrame(1.0f / 30);  // 30 frames of 1/30 s: a second has passed
    EXPECT_EQ(eng::TimeOfDay::nowSeconds(), 1001);
    // 1800 frames are 60 s more, from 1001 to 1061.
    for (int i = 0; i < 60 * 30; ++i) director->stepFrame(1.0f / 30);
    EXPECT_EQ(eng::TimeOfDay::nowSeconds(), 1061);
    // A director reset starts scene time afresh: the clock shows the pinned moment again.
    director->reset();
    EXPECT_EQ(eng::TimeOfDay::nowSeconds(), 1000);
    director->stepFrame(2.0f);
    EXPECT_EQ(eng::TimeOfDay::nowSeconds(), 1002);
}

TEST_F(TimeOfDayTest, UnpinnedItIsTheDeviceClock) {
    eng::TimeOfDay::setFixed(1000);
    eng::TimeOfDay::useDeviceClock();
    EXPECT_FALSE(eng::TimeOfDay::isFixed());
    // Reading the device clock before and after allows for a second that turns over in between; a
    // pin still in force would give 1000 and fail the lower bound.
    const int64_t before = eng::time::wallClockSeconds();
    const int64_t now = eng::TimeOfDay::nowSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, eng::time::wallClockSeconds());
}

}  // namespace
