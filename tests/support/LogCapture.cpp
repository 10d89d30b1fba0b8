/*
 * Records log lines by installing a sink that appends to a mutex-guarded list, so lines may be
 * read while others are logged. The old level is saved before Debug is set and restored once the
 * sink is gone.
 */
#include "tests/support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() : previousLevel_(eng::logLevel()) {
    eng::setLogLevel(eng::LogLevel::Debug);
    eng::setLogSink([this](eng::LogLevel level, std::string_view tag, std::string_view message) {
        std::lock_guard lock(mutex_);
        // Tag and message arrive as views, so they are copied to outlive the call.
        lines_.push_back(Line{level, std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() {
    eng::setLogSink(nullptr);
    eng::setLogLevel(previousLevel_);
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t LogCapture::count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Line& line : lines_)
        if (line.message.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace testsupport
