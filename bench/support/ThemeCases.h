#pragma once

#include <string>
#include <vector>

namespace benchsupport {

// A theme scene a benchmark measures: a wallpaper of themes/, or the default theme's lock screen.
struct ThemeCase {
    std::string name;
    std::string root;
    int sceneType = 0;
};

// Every theme in the repository's themes/ folder as a wallpaper, by name, then the default
// theme's lock screen as "default-lock".
std::vector<ThemeCase> repositoryThemes();

}  // namespace benchsupport
