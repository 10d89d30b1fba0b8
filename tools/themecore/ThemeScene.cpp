/*
 * Turns a job into a ready scene: a theme root is chosen, checked for lwp.xml and handed to
 * COrinSence, whose layer becomes the child of a new scene. The --lock-type handler runs earlier,
 * while options are parsed, and leaves its checked text in job.values, where createThemeScene
 * picks it up. Every failure in createThemeScene ends in nullptr with one reason.
 */
#include "tools/themecore/ThemeScene.h"

#include "core/scene/COrinSence.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "tools/themecore/CommandLine.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace themecore {

namespace {

constexpr int kMaxLockType = 3;

// Passing an error_code makes a missing or unreadable path count as false instead of throwing.
bool hasRootFile(const std::filesystem::path& root) {
    std::error_code error;
    return std::filesystem::is_regular_file(root / "lwp.xml", error);
}

const bool kRegistered = [] {
    registerOption({"", "--lock-type", "0|1|2|3",
                    "the lock-screen scene of that lock type instead of the wallpaper scene",
                    [](Job& job, const std::string& value, std::string& why) {
                        int type = 0;
                        if (!parseInt(value, type) || type < 0 || type > kMaxLockType) {
                            why = "expected 0, 1, 2 or 3";
                            return false;
                        }
                        // Stored only after the range check, which is why createThemeScene can
                        // parse it again without testing the result.
                        job.values["--lock-type"] = value;
                        return true;
                    }});
    return true;
}();

}  // namespace

std::string defaultThemeRoot() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path dir = exe.parent_path();
        candidates.push_back(dir / "themes" / "default");
        // For a tool at /opt/x/bin/tool this gives /opt/x/share/themecore/themes/default.
        candidates.push_back(dir.parent_path() / "share" / "themecore" / "themes" / "default");
    }
    candidates.push_back(std::filesystem::path(THEMECORE_SOURCE_DIR) / "themes" / "default");
    // Order matters: the first candidate holding lwp.xml wins, so an installed theme hides the
    // source tree's.
    for (const auto& candidate : candidates) {
        if (hasRootFile(candidate)) return candidate.string();
    }
    return {};
}

eng::Scene* createThemeScene(const Job& job, std::string* why) {
    std::string root = job.input.empty() ? defaultThemeRoot() : absolutePath(job.input);
    const std::string what =
        job.command + " " + (job.input.empty() ? std::string("(default theme)") : job.input);
    auto failed = [&](const char* reason) -> eng::Scene* {
        if (why) {
            *why = reason;
        } else {
            fail(kExitFailed, what, reason);
        }
        return nullptr;
    };
    // Tested first because an empty root joined with lwp.xml would name a file in the working
    // directory.
    if (root.empty()) return failed("the default theme is not installed beside the tool");
    root = eng::FileUtils::normalizePath(root);
    if (!hasRootFile(root)) return failed("no lwp.xml in the theme directory");
    int sceneType = COrinSence::kSceneTypeWallpaper;
    int lockType = 0;
    // The option's presence picks the lock screen, not its value: --lock-type 0 still leaves the
    // wallpaper scene.
    if (auto it = job.values.find("--lock-type"); it != job.values.end()) {
        sceneType = COrinSence::kSceneTypeLockScreen;
        parseInt(it->second, lockType);
    }
    eng::Scene* scene = eng::Scene::create();
    COrinSence* layer = COrinSence::buildThemeLayer(root + "/lwp.xml", root, sceneType, lockType);
    if (!scene || !layer) return failed("lwp.xml cannot be loaded");
    scene->addChild(layer);
    return scene;
}

}  // namespace themecore
