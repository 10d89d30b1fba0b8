#include "engine/base/detail/AndroidLog.h"

#ifdef __ANDROID__
#include <string>

// The platform log's C entry point, declared here so the engine needs no platform header.
extern "C" int __android_log_write(int priority, const char* tag, const char* text);

namespace eng {

void androidLogWrite(int engineLevel, const char* tag, std::string_view message) {
    constexpr int kPlatformDebugPriority = 3;
    std::string text(message);
    __android_log_write(kPlatformDebugPriority + engineLevel, tag, text.c_str());
}

}  // namespace eng
#endif
