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
// nullptr after printing the error line.
eng::Scene* createThemeScene(const Job& job);

}  // namespace themecore
