/*
 * Pins down how the QM path functions join a theme root, a relation path and a name, which names
 * they refuse, and when a record's relation path counts. Each table entry is a lambda that binds
 * every argument except the output string, so functions with different parameter lists share one
 * loop. The composers in the tables answer with a bool and write the path to their last argument.
 * The refusal test builds a real directory tree, because where a symbolic link leads can only be
 * found on disk.
 */
#include "core/theme/CXmlData.h"
#include "core/theme/ThemePaths.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ThemePaths, PatternsComposeTheFixedTexts) {
    const std::string root = testsupport::fixturePath("theme/locker");
    struct Case {
        std::function<bool(std::string&)> compose;
        std::string expected;
    };
    // An empty relation path keeps its separator: root, "/", "", "/" and "bg1.jpg" join to root +
    // "//bg1.jpg". The comparison is on exact text, so collapsing the double slash would fail here
    // even though the file system treats both forms alike.
    const Case cases[] = {
        {[&](std::string& p) { return QM::resourceFilePath(root, "", "bg1.jpg", p); }, root + "//bg1.jpg"},
        {[&](std::string& p) { return QM::resourceFilePath(root, "diy/a/resource", "bg.jpg", p); },
         root + "/diy/a/resource/bg.jpg"},
        {[&](std::string& p) { return QM::resourceDirectoryPath(root, "", "stars", p); }, root + "//stars/"},
        {[&](std::string& p) { return QM::effectFilePath(root, "", "stars", p); }, root + "//stars/eff.xml"},
        {[&](std::string& p) { return QM::spriteFilePath(root, "rel", "cat", p); },
         root + "/rel/cat/Sprite.xml"},
        {[&](std::string& p) { return QM::spriteImagePath(root, "", "cat", "a.png", p); },
         root + "//cat/a.png"},
        {[&](std::string& p) { return QM::spriteModifierPath(root, root + "//cat/", "move.xml", p); },
         root + "//cat/move.xml"},
        // ".." that stays inside the root is a legal way to reach a sister directory.
        {[&](std::string& p) { return QM::spriteModifierPath(root, root + "//cat/", "../dog/move.xml", p); },
         root + "//cat/../dog/move.xml"},
        {[&](std::string& p) { return QM::diyLockerFilePath(root, root + "/diy/background", "sea", p); },
         root + "/diy/background/sea/resource/locker.xml"},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_TRUE(c.compose(path)) << c.expected;
        EXPECT_EQ(path, c.expected);
    }
    // Takes nothing but the root and returns the string itself, so it has no refusal to report and
    // stays out of the table.
    EXPECT_EQ(QM::lockerFilePath(root), root + "/lwp.xml");
}

TEST(ThemePaths, NamesThatLeaveTheRootAreRefused) {
    // A theme root with a symbolic link that leads out of it, next to a file outside.
    const fs::path base = testsupport::outputPath("theme-paths");
    // A tree left by an earlier run has to go first: create_symlink throws when the link already
    // exists.
    fs::remove_all(base);
    fs::create_directories(base / "theme/cat");
    fs::create_directories(base / "outside");
    fs::create_symlink(base / "outside", base / "theme/link");
    { std::ofstream(base / "secret.xml") << "<lwp/>"; }
    { std::ofstream(base / "outside/secret.xml") << "<lwp/>"; }
    const std::string root = (base / "theme").string();

    struct Case {
        const char* what;
        std::function<bool(std::string&)> compose;
    };
    // "link/../secret.xml" looks harmless as text, since cancelling "link/.." leaves
    // theme/secret.xml. On disk the link is followed first, to base/outside, and ".." then leads
    // to base/secret.xml, outside the root.
    const Case cases[] = {
        {"parent steps in a name",
         [&](std::string& p) { return QM::resourceFilePath(root, "", "../secret.xml", p); }},
        {"parent steps in a relation path",
         [&](std::string& p) { return QM::spriteFilePath(root, "../..", "etc", p); }},
        {"absolute name", [&](std::string& p) { return QM::resourceFilePath(root, "", "/etc/passwd", p); }},
        {"absolute relation path", [&](std::string& p) { return QM::effectFilePath(root, "/tmp", "x", p); }},
        {"absolute image",
         [&](std::string& p) { return QM::spriteImagePath(root, "", "cat", "/etc/passwd", p); }},
        {"symbolic link out",
         [&](std::string& p) { return QM::resourceFilePath(root, "", "link/secret.xml", p); }},
        {"parent step through a link",
         [&](std::string& p) { return QM::resourceFilePath(root, "", "link/../secret.xml", p); }},
        {"modifier beside the sprite directory",
         [&](std::string& p) {
             // The first ".." leaves cat and the second leaves theme, ending at base/secret.xml;
             // one step fewer would still be inside.
             return QM::spriteModifierPath(root, root + "//cat/", "../../secret.xml", p);
         }},
        {"sub-theme name",
         [&](std::string& p) { return QM::diyLockerFilePath(root, root + "/diy/templates", "../../..", p); }},
        {"directory", [&](std::string& p) { return QM::resourceDirectoryPath(root, "", "..", p); }},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // Starts non-empty to prove that a refusal clears the output instead of leaving the
        // caller's old path.
        std::string path = "stale";
        EXPECT_FALSE(c.compose(path)) << c.what;
        EXPECT_EQ(path, "") << c.what;
        EXPECT_TRUE(log.contains("#### Error : ")) << c.what;
    }
    // The same names inside the root pass.
    std::string path;
    EXPECT_TRUE(QM::resourceFilePath(root, "", "cat/../cat", path));
}

TEST(ThemePaths, RelationSegmentOnlyForDiyRecords) {
    CXmlData* record = CXmlData::create();
    record->setRelationPath("diy/decoration/x/resource");
    // The path is set but the diy flag is still off, so the segment stays empty.
    EXPECT_EQ(QM::relationSegment(record), "");
    record->setDiy(true);
    EXPECT_EQ(QM::relationSegment(record), "diy/decoration/x/resource");
    EXPECT_EQ(QM::relationSegment(nullptr), "");
}

}  // namespace
