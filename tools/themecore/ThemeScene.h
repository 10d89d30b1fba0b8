#pragma once
// The scene of a theme root for the render and shot commands: the wallpaper scene, or the
// lock-screen scene of a lock type, built by the theme core's scene builder. Without a theme
// the embedded default theme is used (beside the installed tool, else in the source tree).
#include <string>

namespace eng {
class Scene;
}

namespace themecore {

struct Job;

// The default theme's root, or "" when none is found.
std::string defaultThemeRoot();
// nullptr after printing the error line; with `why`, the reason goes there instead of being
// printed (a program that shows it elsewhere).
eng::Scene* createThemeScene(const Job& job, std::string* why = nullptr);

}  // namespace themecore
