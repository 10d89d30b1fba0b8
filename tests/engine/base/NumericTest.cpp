// Conversions of a theme's numbers to integers land inside the integer's range, whatever the
// number: the edges of the range, beyond them, infinities and NaN.
#include "engine/base/Numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(SaturatingCast, TruncatesInsideTheRangeAndClampsOutsideIt) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int asInt;
        unsigned long long asUnsigned;
    } cases[] = {
        {3.9, 3, 3},
        {-3.9, -3, 0},
        {-0.9, 0, 0},
        {2147483647.0, INT_MAX, 2147483647ULL},
        {2147483648.5, INT_MAX, 2147483648ULL},
        {-2147483649.0, INT_MIN, 0},
        {2.5e29, INT_MAX, ULLONG_MAX},
        {18446744073709551616.0, INT_MAX, ULLONG_MAX},
        {kInfinity, INT_MAX, ULLONG_MAX},
        {-kInfinity, INT_MIN, 0},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::saturatingCast<int>(c.value), c.asInt) << c.value;
        EXPECT_EQ(eng::saturatingCast<unsigned long long>(c.value), c.asUnsigned) << c.value;
    }
}

}  // namespace
