/*
 * Creates boxed values and converts text to numbers and flags. Each create() hands the new
 * object's one reference to the autorelease pool, so a caller that keeps the object must retain
 * it.
 */
#include "engine/base/Value.h"

#include <cstdlib>
#include <strings.h>

namespace eng {

String* String::create(std::string_view text) { return static_cast<String*>((new String(text))->autorelease()); }

// Parsing stops at the first character that does not fit: "12px" gives 12 and "3.7" gives 3.
int String::intValue() const { return static_cast<int>(std::strtol(text_.c_str(), nullptr, 10)); }

float String::floatValue() const { return static_cast<float>(std::strtod(text_.c_str(), nullptr)); }

double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

bool String::boolValue() const {
    if (strcasecmp(text_.c_str(), "true") == 0) return true;
    return doubleValue() != 0.0;
}

Integer* Integer::create(int value) { return static_cast<Integer*>((new Integer(value))->autorelease()); }

Float* Float::create(double value) { return static_cast<Float*>((new Float(value))->autorelease()); }

Bool* Bool::create(bool value) { return static_cast<Bool*>((new Bool(value))->autorelease()); }

}  // namespace eng
