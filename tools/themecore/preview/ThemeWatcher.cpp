/*
 * Turns inotify events into a single answer: has something under the theme changed since the last
 * poll? An inotify watch covers one directory, not a tree, so start() sets one for each directory
 * and poll() adds those that appear later. watches_ maps a watch back to its path, from which the
 * path of a new directory is put together. The descriptor is non-blocking, so poll() returns at
 * once when no events are waiting.
 */
#include "tools/themecore/preview/ThemeWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace themecore {

namespace {
// Editors that save through a temporary file and a rename show up as IN_MOVED_TO, not as a write
// to the old file.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                             IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
constexpr std::size_t kReadBuffer = 16 * 1024;
}  // namespace

ThemeWatcher::~ThemeWatcher() {
    if (fd_ >= 0) close(fd_);
}

bool ThemeWatcher::start(const std::string& root, std::string& why) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        why = std::string("cannot watch files: ") + std::strerror(errno);
        return false;
    }
    root_ = root;
    watchTree(root);
    if (watches_.empty()) {
        why = "cannot watch " + root;
        return false;
    }
    return true;
}

void ThemeWatcher::watch(const std::string& directory) {
    if (watches_.size() >= kMaxWatches) return;
    const int wd = inotify_add_watch(fd_, directory.c_str(), kEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
    // Watching a directory again gives the same number, so walking a tree twice only renews the
    // entries.
    if (wd >= 0) watches_[wd] = directory;
}

// A directory and all below it; symbolic links are not followed (nothing out of the theme).
void ThemeWatcher::watchTree(const std::string& directory) {
    // Watched before it is listed, so that a subdirectory made in between is found by the walk or
    // reported as an event.
    watch(directory);
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(directory, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) watch(it->path().string());
    }
}

bool ThemeWatcher::poll() {
    if (fd_ < 0) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[kReadBuffer];
    for (;;) {
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
                // Events were lost, new directories perhaps among them, so the whole tree is
                // walked again.
                watchTree(root_);
                continue;
            }
            if (event->mask & IN_IGNORED) {
                // The kernel has dropped this watch, for instance because its directory was
                // deleted; erasing the entry makes room under kMaxWatches.
                watches_.erase(event->wd);
                continue;
            }
            const std::string name = event->len ? std::string(event->name) : std::string();
            // The preview's own file, and the temporaries it is written through (NAME.tmp-XXXXXX).
            if (!ignored_.empty() && (name == ignored_ || name.rfind(ignored_ + ".tmp-", 0) == 0)) continue;
            changed = true;
            auto it = watches_.find(event->wd);
            // A directory made (or moved in) after the start: watched from now on, with what
            // was put in it before the watch began.
            if (it != watches_.end() && (event->mask & IN_ISDIR) &&
                (event->mask & (IN_CREATE | IN_MOVED_TO))) {
                watchTree(it->second + "/" + name);
            }
        }
    }
    return changed;
}

}  // namespace themecore
