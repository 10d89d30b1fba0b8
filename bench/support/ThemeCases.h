#pragma once

#include <string>
#include <vector>

namespace benchsupport {

// A theme scene a benchmark measures: a wallpaper of themes/, a lock-screen theme under its
// control, or the default theme's lock screen.
struct ThemeCase {
    std::string name;
    std::string root;
    int sceneType = 0;
    int lockType = 0;
};

// Every theme in the repository's themes/ folder by name: as a wallpaper, or, for the lock-screen
// themes (lock-slide, lock-pattern, lock-pin), as the lock screen of the lock type each is made
// for; then the default theme's lock screen as "default-lock".
std::vector<ThemeCase> repositoryThemes();

// The themes named by THEMECORE_BENCH_THEMES=DIR: every theme root (a directory holding lwp.xml)
// at or below DIR, as a wallpaper, named by its path below DIR; none without the setting.
std::vector<ThemeCase> extraThemes();

}  // namespace benchsupport
