/*
 * Counts refusals by kind in one map for the whole process, under a mutex so that several threads
 * can report at once.
 */
#include "tools/themecore/preview/PreviewLog.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace themecore {

namespace {
std::mutex mutex;
std::map<std::string, unsigned long> counts;
}  // namespace

void logOnce(const std::string& kind, const std::string& line) {
    std::lock_guard lock(mutex);
    if (counts[kind]++ == 0) {
        std::fprintf(stderr, "themecore: preview: %s (further ones are not logged)\n", line.c_str());
    }
}

unsigned long timesLogged(const std::string& kind) {
    std::lock_guard lock(mutex);
    // find, unlike [], adds no entry for a kind never met.
    auto it = counts.find(kind);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace themecore
