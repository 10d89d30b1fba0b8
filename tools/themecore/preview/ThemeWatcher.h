#pragma once
// Tells when anything under a theme directory changed: a file written, renamed into place (as
// editors save), created or removed, in the directory or any directory below it, including
// directories made after the watch began. Linux inotify, read without blocking from the render
// thread's loop; the loop debounces.
#include <map>
#include <string>

namespace themecore {

class ThemeWatcher {
  public:
    ThemeWatcher() = default;
    ~ThemeWatcher();
    ThemeWatcher(const ThemeWatcher&) = delete;
    ThemeWatcher& operator=(const ThemeWatcher&) = delete;

    // False with why when the directory cannot be watched.
    bool start(const std::string& root, std::string& why);
    // Names (a file name, no directory) whose changes do not count: the preview's own output.
    void ignoreName(const std::string& name) { ignored_ = name; }
    // Reads what happened since the last call; true when something under the root changed.
    bool poll();
    std::size_t watchedDirectories() const { return watches_.size(); }

    // Directories beyond this are not watched (a theme is far smaller).
    static constexpr std::size_t kMaxWatches = 4096;

  private:
    void watchTree(const std::string& directory);
    void watch(const std::string& directory);

    int fd_ = -1;
    std::string root_;
    std::string ignored_;
    std::map<int, std::string> watches_;
};

}  // namespace themecore
