#pragma once
// Shared by the fuzz targets: the log is silenced once per process (error lines are the
// expected answer to most inputs, and printing them would dominate the run time).
#include "engine/base/Log.h"

#include <string_view>

namespace fuzzsupport {

inline void quietLog() {
    static const bool quiet = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzzsupport
