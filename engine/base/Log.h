#pragma once
// The engine's log: stderr on Linux, the platform log on Android. Tests and tools may install
// a sink to capture lines. Messages never carry secrets (codes, PIN or pattern digits).
#include <cstdarg>
#include <functional>
#include <string>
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

// Error lines logged on the calling thread while a source is set end with " (file:line)" of
// the innermost one: the theme record a builder is working on, so that an author finds the
// line that failed. An empty file adds nothing.
class ScopedLogSource {
  public:
    ScopedLogSource(std::string_view file, unsigned long line);
    ~ScopedLogSource();
    ScopedLogSource(const ScopedLogSource&) = delete;
    ScopedLogSource& operator=(const ScopedLogSource&) = delete;

    // " (file:line)" of the innermost source of the calling thread, or "".
    static std::string currentSuffix();

  private:
    const ScopedLogSource* outer_;
    std::string_view file_;
    unsigned long line_;
};

// Error lines logged so far by every thread (silenced threads not counted), shown or not:
// a caller compares two readings to learn whether a job logged an error.
unsigned long errorLineCount();

void logMessage(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logMessageV(LogLevel level, const char* tag, const char* format, va_list args);

}  // namespace eng

#define ENG_LOG_DEBUG(tag, ...) ::eng::logMessage(::eng::LogLevel::Debug, tag, __VA_ARGS__)
#define ENG_LOG_INFO(tag, ...) ::eng::logMessage(::eng::LogLevel::Info, tag, __VA_ARGS__)
#define ENG_LOG_WARN(tag, ...) ::eng::logMessage(::eng::LogLevel::Warning, tag, __VA_ARGS__)
#define ENG_LOG_ERROR(tag, ...) ::eng::logMessage(::eng::LogLevel::Error, tag, __VA_ARGS__)

// Log-and-return for failed preconditions: one line naming file and line, then the fallback.
#define ENG_FAIL_COND_V(cond, retval, ...)                                                             \
    do {                                                                                               \
        if (cond) {                                                                                    \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: failed '%s'", __FILE__, __LINE__, \
                              #cond);                                                                  \
            return retval;                                                                             \
        }                                                                                              \
    } while (false)
#define ENG_FAIL_COND(cond)                                                                            \
    do {                                                                                               \
        if (cond) {                                                                                    \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: failed '%s'", __FILE__, __LINE__, \
                              #cond);                                                                  \
            return;                                                                                    \
        }                                                                                              \
    } while (false)

// A broken internal invariant: logged in every build, fatal in debug builds.
#ifdef NDEBUG
#define ENG_ASSERT(cond, message)                                                                       \
    do {                                                                                                \
        if (!(cond))                                                                                    \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: %s", __FILE__, __LINE__, message); \
    } while (false)
#else
#define ENG_ASSERT(cond, message)                                                                       \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            ::eng::logMessage(::eng::LogLevel::Error, "eng", "%s:%d: %s", __FILE__, __LINE__, message); \
            __builtin_trap();                                                                           \
        }                                                                                               \
    } while (false)
#endif
