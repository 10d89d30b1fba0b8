// The theme watcher sees what editors do: a file saved by write-and-rename in a sprite's
// directory, a directory made after the watch began and a file saved in it, a file removed;
// the preview's own record file is not a change.
#include "tests/support/Fixtures.h"
#include "tests/support/Sanitizer.h"
#include "tools/themecore/preview/ThemeWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

void saveByRename(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    std::ofstream(temporary) << text;
    fs::rename(temporary, file);
}

// Events arrive at once on a local file system; the guard only stops a missing one from hanging.
bool seesChange(themecore::ThemeWatcher& watcher) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(5 * testsupport::kGuardTimeFactor);
    while (std::chrono::steady_clock::now() < deadline) {
        if (watcher.poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(ThemeWatcher, SeesWhatEditorsDoAnywhereUnderTheTheme) {
    const fs::path root = testsupport::outputPath("theme-watcher");
    fs::remove_all(root);
    fs::create_directories(root / "marker");
    std::ofstream(root / "lwp.xml") << "<lwp/>";
    std::ofstream(root / "marker" / "Sprite.xml") << "<sprite/>";
    themecore::ThemeWatcher watcher;
    std::string why;
    ASSERT_TRUE(watcher.start(root.string(), why)) << why;
    watcher.ignoreName("touches.txt");
    EXPECT_FALSE(watcher.poll());

    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a sprite's file saved by write-and-rename",
         [&] { saveByRename(root / "marker" / "Sprite.xml", "<x/>"); }},
        {"a directory made after the start", [&] { fs::create_directories(root / "late" / "deeper"); }},
        {"a file saved in that directory", [&] { saveByRename(root / "late" / "Sprite.xml", "<x/>"); }},
        {"a file saved two levels down in it",
         [&] { saveByRename(root / "late" / "deeper" / "a.xml", "<x/>"); }},
        {"a file written in place", [&] { std::ofstream(root / "lwp.xml") << "<lwp></lwp>"; }},
        {"a file removed", [&] { fs::remove(root / "marker" / "Sprite.xml"); }},
    };
    for (const Case& c : cases) {
        c.edit();
        EXPECT_TRUE(seesChange(watcher)) << c.what;
        while (watcher.poll()) {
        }
    }
    std::ofstream(root / "touches.txt.tmp-a1b2c3") << "# the preview's own file, on its way";
    fs::rename(root / "touches.txt.tmp-a1b2c3", root / "touches.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(watcher.poll()) << "the record file is not a change of the theme";
    std::ofstream(root / "touches.txt.png") << "a theme file whose name begins like it";
    EXPECT_TRUE(seesChange(watcher));
}

}  // namespace
