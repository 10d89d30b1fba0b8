/*
 * Formats printf-style messages and hands each finished line to one output: the installed sink,
 * else the platform log on Android, else stderr. Silencing and the source chain are per thread,
 * while the sink and the minimum level are shared behind one mutex. Formatting happens before that
 * mutex is taken, so threads contend only for the filter and the output.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#ifdef __ANDROID__
#include "engine/base/detail/AndroidLog.h"
#endif

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel minimum = LogLevel::Debug;
};

thread_local bool t_silenced = false;
// Head of a chain linked through outer_: scopes on a thread must end in reverse order of their
// creation, or this is left pointing at the wrong one.
thread_local const ScopedLogSource* t_source = nullptr;
std::atomic<unsigned long> g_errorLines{0};

LogState& state() {
    static LogState* instance = new LogState();  // outlives static destructors that still log
    return *instance;
}

[[maybe_unused]] const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

}  // namespace

void setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

void setLogLevel(LogLevel minimum) {
    std::lock_guard lock(state().mutex);
    state().minimum = minimum;
}

LogLevel logLevel() {
    std::lock_guard lock(state().mutex);
    return state().minimum;
}

void setThreadLogSilenced(bool silenced) {
    t_silenced = silenced;
}

// Keeps only a view of file, so the caller's text must outlive the scope.
ScopedLogSource::ScopedLogSource(std::string_view file, unsigned long line)
    : outer_(t_source), file_(file), line_(line) {
    t_source = this;
}

ScopedLogSource::~ScopedLogSource() {
    t_source = outer_;
}

std::string ScopedLogSource::currentSuffix() {
    // An innermost source with an empty file hides the outer ones: the result is empty, with no
    // search further up the chain.
    if (!t_source || t_source->file_.empty()) return {};
    return " (" + std::string(t_source->file_) + ":" + std::to_string(t_source->line_) + ")";
}

unsigned long errorLineCount() {
    return g_errorLines.load(std::memory_order_relaxed);
}

void logMessageV(LogLevel level, const char* tag, const char* format, va_list args) {
    if (t_silenced) return;
    constexpr std::size_t kInlineLength = 512;
    char inlineBuffer[kInlineLength];
    va_list copy;
    // The measuring pass consumes the copy, which leaves args intact for a second pass.
    va_copy(copy, args);
    int length = std::vsnprintf(inlineBuffer, kInlineLength, format, copy);
    va_end(copy);
    if (length < 0) return;
    std::string heapBuffer;
    const char* text = inlineBuffer;
    // The returned length excludes the terminator: 511 characters fit the 512 bytes, 512 need the
    // heap.
    if (static_cast<std::size_t>(length) >= kInlineLength) {
        heapBuffer.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(heapBuffer.data(), heapBuffer.size(), format, args);
        heapBuffer.resize(static_cast<std::size_t>(length));
        text = heapBuffer.c_str();
    }
    std::string_view message(text, static_cast<std::size_t>(length));
    if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    // Declared outside the branch because message may view it until the output below.
    std::string withSource;
    if (level == LogLevel::Error) {
        g_errorLines.fetch_add(1, std::memory_order_relaxed);
        if (t_source) {
            withSource = std::string(message) + ScopedLogSource::currentSuffix();
            message = withSource;
        }
    }

    std::lock_guard lock(state().mutex);
    if (level < state().minimum) return;
    if (state().sink) {
        // Runs with the mutex held, which is not recursive: a sink must not log or call the level
        // and sink functions.
        state().sink(level, tag ? tag : "", message);
        return;
    }
#ifdef __ANDROID__
    androidLogWrite(static_cast<int>(level), tag ? tag : "", message);
#else
    std::fprintf(stderr, "%s/%s: %.*s\n", levelName(level), tag ? tag : "", static_cast<int>(message.size()),
                 message.data());
#endif
}

void logMessage(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(level, tag, format, args);
    va_end(args);
}

}  // namespace eng
