#pragma once
// The Android build writes engine log lines to the platform log; priorities follow the
// platform's numbering (debug 3 .. error 6).
#include <string_view>

namespace eng {

void androidLogWrite(int engineLevel, const char* tag, std::string_view message);

}  // namespace eng
