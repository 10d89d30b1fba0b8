#pragma once
// Float-to-integer conversion for numbers a theme controls, directly or through arithmetic on
// them: a plain cast of a value out of the integer's range (or of NaN) is undefined, so every
// such conversion goes through here and lands inside the range.
#include <cmath>
#include <limits>
#include <type_traits>

namespace eng {

// The value truncated towards zero as Int, clamped to Int's range; NaN gives 0.
template <class Int>
Int saturatingCast(double value) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value)) return 0;
    // The bounds as doubles: the largest values of 64-bit types round up to a power of two,
    // which is itself out of range, hence the >= on the upper side.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    constexpr double highest = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lowest) return std::numeric_limits<Int>::lowest();
    if (value >= highest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace eng
