/*
 * Appends the names of a directory's regular files to the caller's array.
 */
#include "core/text/QMDirectoryFiles.h"

#include "engine/base/Array.h"
#include "engine/base/Value.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

namespace QM {

bool getDirectoryFileList(std::string_view directory, eng::Array* list) {
    if (!list || directory.empty()) return false;
    const std::string path(directory);
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        // readdir gives bare names, so the directory goes in front. An entry that cannot be
        // examined is skipped and the listing goes on.
        if (lstat((path + "/" + name).c_str(), &info) != 0) continue;
        // This test also drops "." and "..", which are directories.
        if (S_ISREG(info.st_mode)) list->addObject(eng::String::create(name));
    }
    closedir(dir);
    return true;
}

}  // namespace QM
