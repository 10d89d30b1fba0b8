/*
 * Finds theme directories on disk and turns each into a ThemeCase; a directory counts as a theme
 * when it holds a regular file lwp.xml. Both lists are sorted by name, because directory iteration
 * has no fixed order and benchmarks should run in the same order each time.
 */
#include "bench/support/ThemeCases.h"

#include "core/scene/COrinSence.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace benchsupport {

namespace {

// The lock type each lock-screen theme is made for (its lwp.xml says so too).
const std::map<std::string, int> kLockThemes = {{"lock-slide", 0}, {"lock-pattern", 2}, {"lock-pin", 3}};

}  // namespace

std::vector<ThemeCase> repositoryThemes() {
    const std::filesystem::path themes = std::filesystem::path(THEMECORE_SOURCE_DIR) / "themes";
    std::vector<ThemeCase> cases;
    std::error_code error;
    // A missing themes folder sets error and gives an empty loop, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(themes, error)) {
        if (!std::filesystem::is_regular_file(entry.path() / "lwp.xml", error)) continue;
        const std::string name = entry.path().filename().string();
        const auto lock = kLockThemes.find(name);
        if (lock == kLockThemes.end()) {
            cases.push_back({name, entry.path().string(), COrinSence::kSceneTypeWallpaper});
        } else {
            cases.push_back({name, entry.path().string(), COrinSence::kSceneTypeLockScreen, lock->second});
        }
    }
    std::sort(cases.begin(), cases.end(),
              [](const ThemeCase& a, const ThemeCase& b) { return a.name < b.name; });
    // Added after the sort, so it stays last. Its lock type keeps the default 0.
    cases.push_back({"default-lock", (themes / "default").string(), COrinSence::kSceneTypeLockScreen});
    return cases;
}

std::vector<ThemeCase> extraThemes() {
    const char* setting = std::getenv("THEMECORE_BENCH_THEMES");
    if (!setting || !*setting) return {};
    const std::filesystem::path top(setting);
    std::vector<ThemeCase> cases;
    std::error_code error;
    const auto add = [&](const std::filesystem::path& root) {
        if (!std::filesystem::is_regular_file(root / "lwp.xml", error)) return;
        // Relative to itself the top would be named ".", so it takes its own directory name.
        const std::string name =
            root == top ? top.filename().string() : root.lexically_relative(top).string();
        cases.push_back({name, root.string(), COrinSence::kSceneTypeWallpaper});
    };
    // The recursive walk yields only what lies below the top, so the top is tested on its own.
    add(top);
    // The add calls share error, but increment sets it afresh before the loop tests it. A failed
    // step ends the walk and keeps the themes found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(top, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error)) add(it->path());
    std::sort(cases.begin(), cases.end(),
              [](const ThemeCase& a, const ThemeCase& b) { return a.name < b.name; });
    return cases;
}

}  // namespace benchsupport
