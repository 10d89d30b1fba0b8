/*
 * Checks that isInside resolves symbolic links before deciding whether a path lies under a root,
 * and what a RootScope changes about that. Each test builds its own tree of files and links in the
 * output directory, after removing what an earlier run left there. While a scope lives, the root's
 * resolved location is remembered and reused; outside one, each call goes by the links as they are
 * at that moment.
 */
#include "engine/platform/FileUtils.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Confinement follows links as opening the file would, whichever way the real path is found.
TEST(FileUtilsLinkTest, InsideFollowsLinksAsOpeningWould) {
    const fs::path base = testsupport::outputPath("fileutils-links");
    std::error_code error;
    fs::remove_all(base, error);
    const fs::path root = base / "root", outside = base / "outside";
    fs::create_directories(root / "sub", error);
    fs::create_directories(outside / "deep", error);
    std::ofstream(root / "in.png") << "x";
    std::ofstream(outside / "out.png") << "x";
    // Shares its name with root/in.png on purpose: dir-out/../in.png then names an existing file
    // whether ".." is cancelled as text or applied after the link, and only the second reading
    // leads outside.
    std::ofstream(outside / "in.png") << "x";
    fs::create_symlink(outside / "out.png", root / "to-outside.png", error);
    fs::create_symlink(root / "in.png", root / "sub" / "to-inside.png", error);
    // Points one level below outside, so going up from it lands in outside and not in root.
    fs::create_directory_symlink(outside / "deep", root / "dir-out", error);
    fs::create_directory_symlink(root, base / "root-link", error);
    ASSERT_FALSE(error) << error.message();

    // A path need not exist to be judged: missing/new.png counts as inside, while dir-out/x.png is
    // outside because its directory link leads there. Root and path may also reach the same place
    // by different names, as with root-link.
    struct Case {
        fs::path root, path;
        bool inside;
    };
    const Case cases[] = {
        {root, root / "in.png", true},
        {root, root / "sub" / "to-inside.png", true},
        {root, root / "missing" / "new.png", true},
        {root, root / "to-outside.png", false},
        {root, root / "dir-out" / "x.png", false},
        // The link first, then "..": outside/in.png, not root/in.png.
        {root, root / "dir-out" / ".." / "in.png", false},
        {base / "root-link", base / "root-link" / "in.png", true},
        {base / "root-link", root / "in.png", true},
        {root, base / "root-link" / "sub" / "to-inside.png", true},
    };
    // Roots resolved once per scope give the same answers.
    for (const bool scoped : {false, true}) {
        // Optional so that one loop body serves both passes; the scope, when made, ends with its
        // iteration.
        std::optional<eng::FileUtils::RootScope> scope;
        if (scoped) scope.emplace();
        for (const Case& c : cases)
            EXPECT_EQ(eng::FileUtils::isInside(c.root.string(), c.path.string()), c.inside)
                << c.root << " " << c.path << (scoped ? " (scoped)" : "");
    }
}

// A root that leads elsewhere after a scope resolved it confines paths to where it led: the
// check only gets stricter, and the next scope sees the new target.
TEST(FileUtilsLinkTest, RootMovedDuringScopeOnlyRefusesMore) {
    const fs::path base = testsupport::outputPath("fileutils-root-moved");
    std::error_code error;
    fs::remove_all(base, error);
    fs::create_directories(base / "first", error);
    fs::create_directories(base / "second", error);
    std::ofstream(base / "first" / "a.png") << "x";
    std::ofstream(base / "second" / "a.png") << "x";
    const fs::path root = base / "theme";
    fs::create_directory_symlink(base / "first", root, error);
    ASSERT_FALSE(error) << error.message();
    // This string stays the same throughout; only the target of the link inside it changes.
    const std::string path = (root / "a.png").string();
    {
        eng::FileUtils::RootScope scope;
        // This first check is what makes the scope resolve the root, to "first".
        EXPECT_TRUE(eng::FileUtils::isInside(root.string(), path));
        fs::remove(root, error);
        fs::create_directory_symlink(base / "second", root, error);
        ASSERT_FALSE(error) << error.message();
        // The root is still taken as "first", but the path now leads to second/a.png, so it counts
        // as outside.
        EXPECT_FALSE(eng::FileUtils::isInside(root.string(), path));
        {
            // An inner scope carries on with what the outer one resolved and does not look at the
            // root afresh.
            eng::FileUtils::RootScope nested;
            EXPECT_FALSE(eng::FileUtils::isInside(root.string(), path));
        }
    }
    // With no scope alive, root and path both resolve to "second" and agree again.
    EXPECT_TRUE(eng::FileUtils::isInside(root.string(), path));
    eng::FileUtils::RootScope next;
    EXPECT_TRUE(eng::FileUtils::isInside(root.string(), path));
}

}  // namespace
