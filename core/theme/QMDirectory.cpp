/*
 * Collects the names of a directory's direct sub-directories into a caller's array, with one
 * process-wide atomic flag deciding whether a missing directory is reported.
 */
#include "core/theme/QMDirectory.h"

#include "engine/base/Array.h"
#include "engine/base/Value.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace QM {

namespace {
std::atomic<bool> g_reportMissing{true};
}

void setReportMissingDirectories(bool report) {
    g_reportMissing.store(report);
}

bool reportsMissingDirectories() {
    return g_reportMissing.load();
}

bool getSubDirectoryList(std::string_view directory, eng::Array* list) {
    if (directory.empty() || list == nullptr) return false;
    const std::string path(directory);
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        // errno is tested first, before another call can change it. The flag silences ENOENT
        // alone, so a permission error is still written.
        if (errno != ENOENT || reportsMissingDirectories())
            std::fprintf(stderr, "cannot open directory: %s\n", path.c_str());
        return true;
    }
    std::string entryPath;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        entryPath.assign(path).append("/").append(entry->d_name);
        struct stat info {};
        // lstat describes a link itself, so S_ISDIR is false for a link to a directory. An entry
        // that lstat cannot examine is skipped.
        if (lstat(entryPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            list->addObject(eng::String::create(entry->d_name));
    }
    closedir(dir);
    return true;
}

}  // namespace QM
