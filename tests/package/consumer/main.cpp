// Uses the installed headers and library: engine values and the theme file parser.
#include "core/theme/CXmlData.h"
#include "engine/base/Value.h"

#include <cstdio>

int main() {
    eng::String* text = eng::String::create("42.5");
    const float value = CXmlData::toFloat(text->getString());
    std::printf("%.1f\n", value);
    return value == 42.5f ? 0 : 1;
}
