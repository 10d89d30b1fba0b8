#pragma once
// The engine's log: stderr on Linux, the platform log on Android. Tests and tools may install
// a sink to capture lines. Messages never carry secrets (codes, PIN or pattern digits).
#include <cstdarg>
#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel { Debug = 0, Info, Warning, Error };

// Receives every line that passes the level filter; replaces the default output while set.
using LogSink = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

void setLogSink(LogSink sink);
void setLogLevel(LogLevel minimum);
LogLevel logLevel();
// Drops the lines of the calling thread while set: work done ahead on a worker thread whose
// failures the render thread redoes, and logs, itself.
void setThreadLogSilenced(bool silenced);

void logMessage(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logMessageV(LogLevel level, const char* tag, const char* format, va_list args);

}  // namespace eng

#define ENG_LOG_DEBUG(tag, ...) ::eng::logMessage(::eng::LogLevel::Debug, tag, __VA_ARGS__)
#define ENG_LOG_INFO(tag, ...) ::eng::logMessage(::eng::LogLevel::Info, tag, __VA_ARGS__)
#define ENG_LOG_WARN(tag, ...) ::eng::logMessage(::eng::LogLevel::Warning, tag, __VA_ARGS__)
#define ENG_LOG_ERROR(tag, ...) ::eng::logMessage(::eng::LogLevel::Error, tag, __VA_ARGS__)

// Log-and-return for failed preconditions: one line naming file and line, then the fallback.
#define ENG_FAIL_COND_V(cond, retval, ...)                                                      \
    do {                                                                                        \
        if (cond) {                                                                             \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: failed '%s'", __FILE__, __LINE__, \
                              #cond);                                                           \
            return retval;                                                                      \
        }                                                                                       \
    } while (false)
#define ENG_FAIL_COND(cond)                                                                     \
    do {                                                                                        \
        if (cond) {                                                                             \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: failed '%s'", __FILE__, __LINE__, \
                              #cond);                                                           \
            return;                                                                             \
        }                                                                                       \
    } while (false)

// A broken internal invariant: logged in every build, fatal in debug builds.
#ifdef NDEBUG
#define ENG_ASSERT(cond, message)                                                               \
    do {                                                                                        \
        if (!(cond)) ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: %s", __FILE__, __LINE__, message); \
    } while (false)
#else
#define ENG_ASSERT(cond, message)                                                               \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: %s", __FILE__, __LINE__, message); \
            __builtin_trap();                                                                   \
        }                                                                                       \
    } while (false)
#endif
