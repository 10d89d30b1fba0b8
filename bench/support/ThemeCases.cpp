/*
 * Scans the themes folder for subfolders with a lwp.xml file and turns each into a wallpaper case.
 */
#include "bench/support/ThemeCases.h"

#include "core/scene/COrinSence.h"

#include <algorithm>
#include <filesystem>

namespace benchsupport {

std::vector<ThemeCase> repositoryThemes() {
    const std::filesystem::path themes = std::filesystem::path(THEMECORE_SOURCE_DIR) / "themes";
    std::vector<ThemeCase> cases;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(themes, error)) {
        if (std::filesystem::is_regular_file(entry.path() / "lwp.xml", error))
            cases.push_back(
                {entry.path().filename().string(), entry.path().string(), COrinSence::kSceneTypeWallpaper});
    }
    // Directory order is unspecified; sorting makes it repeatable.
    std::sort(cases.begin(), cases.end(),
              [](const ThemeCase& a, const ThemeCase& b) { return a.name < b.name; });
    cases.push_back({"default-lock", (themes / "default").string(), COrinSence::kSceneTypeLockScreen});
    return cases;
}

}  // namespace benchsupport
