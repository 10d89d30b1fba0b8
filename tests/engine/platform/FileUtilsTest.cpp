/*
 * Checks how file names become full paths and that a relative name cannot lead out of its root,
 * whether through "..", an absolute path or a symbolic link. Lookups go through the shared
 * FileUtils instance, whose search paths and asset root each test sets for itself, while
 * resolveInside and normalizePath are called directly. The fixture builds a small real directory
 * tree for each test, because links and existing files affect the answers, and puts the shared
 * settings back afterwards.
 */
#include "engine/platform/FileUtils.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Provides a tree with two search directories, an asset root and a directory outside them all.
// a.png exists in both search directories, so the path found tells which one won.
class FileUtilsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The directory carries the running test's name, so a link or file made by one test is not
        // seen by another.
        root_ = fs::path(testsupport::outputPath("fileutils")) /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        // A link left by an earlier run would make create_directory_symlink throw.
        fs::remove_all(root_);
        for (const char* dir : {"first", "second", "assets/lwp", "outside"})
            fs::create_directories(root_ / dir);
        write("first/a.png");
        write("second/a.png");
        write("second/b.png");
        write("assets/lwp/c.png");
        write("outside/secret.txt");
        // Saved before the test body changes them, since the instance is shared with other tests
        // in the process.
        saved_ = eng::FileUtils::getInstance().getSearchPaths();
        savedRoot_ = eng::FileUtils::getInstance().getAssetRoot();
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setSearchPaths(saved_);
        eng::FileUtils::getInstance().setAssetRoot(savedRoot_);
    }
    // Each file contains its own relative path, which gives the read test a known text to expect.
    void write(const std::string& relative) { std::ofstream(root_ / relative) << relative; }
    std::string at(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
    std::vector<std::string> saved_;
    std::string savedRoot_;
};

TEST_F(FileUtilsTest, SearchOrderIsFullPathThenSearchPathsThenAssetRoot) {
    auto& files = eng::FileUtils::getInstance();
    files.setSearchPaths({at("first"), at("second")});
    files.setAssetRoot(at("assets"));
    EXPECT_EQ(files.fullPathForFilename("a.png"), at("first/a.png"));
    EXPECT_EQ(files.fullPathForFilename("b.png"), at("second/b.png"));
    EXPECT_EQ(files.fullPathForFilename("lwp/c.png"), at("assets/lwp/c.png"));
    // A full path is used as it stands, although first/a.png would win for the bare name.
    EXPECT_EQ(files.fullPathForFilename(at("second/a.png")), at("second/a.png"));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    // The flag puts the directory ahead of the others, so second now wins for a.png.
    files.addSearchPath(at("second"), true);
    EXPECT_EQ(files.fullPathForFilename("a.png"), at("second/a.png"));
}

TEST_F(FileUtilsTest, RelativeNamesNeverLeaveTheirRoot) {
    auto& files = eng::FileUtils::getInstance();
    files.setSearchPaths({at("first")});
    files.setAssetRoot(at("assets"));
    // The file does exist at that place, so the empty answer comes from the confinement and not
    // from a failed search.
    EXPECT_EQ(files.fullPathForFilename("../outside/secret.txt"), "");
    EXPECT_EQ(files.fullPathForFilename("lwp/../../outside/secret.txt"), "");
    fs::create_directory_symlink(root_ / "outside", root_ / "first" / "link");
    EXPECT_EQ(files.fullPathForFilename("link/secret.txt"), "");
    // The system opens "link/../x" as "outside/../x": a sibling of outside/, not first/x.
    write("a.png");
    EXPECT_EQ(files.fullPathForFilename("link/../a.png"), "");

    std::string resolved;
    // A name is judged by where it ends: "../first/a.png" leaves and comes back, so it passes, and
    // x need not exist for "./x/../a.png". Once a link is crossed, ".." counts from the link's
    // target.
    struct Case {
        const char* relative;
        bool inside;
    } cases[] = {{"a.png", true},
                 {"./x/../a.png", true},
                 {"..", false},
                 {"../first/a.png", true},
                 {"/etc/passwd", false},
                 {"x/../../outside", false},
                 {"link/secret.txt", false},
                 {"link/../a.png", false}};
    for (const Case& c : cases)
        EXPECT_EQ(eng::FileUtils::resolveInside(at("first"), c.relative, resolved), c.inside) << c.relative;
}

// A theme may name a path of millions of components: confinement walks them once, and still
// follows the links of the parts that exist.
TEST_F(FileUtilsTest, ANameOfTenMegabytesIsConfinedInOnePass) {
    // "a/" a component: 10 MB for the name of the test, a tenth of it for the other shapes.
    constexpr std::size_t kComponents = 5u << 20;
    // 524288 repeats: about 1 MB of "a/" and 2.5 MB of "a/../".
    constexpr std::size_t kFewer = kComponents / 10;
    const auto repeat = [](const char* part, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += part;
        return text;
    };
    const std::string deep = repeat("a/", kComponents);
    const std::string fewer = repeat("a/", kFewer);
    const std::string upAndBack = repeat("a/../", kFewer);
    fs::create_directory_symlink(root_ / "outside", root_ / "first" / "link");
    struct Case {
        const char* name;
        std::string relative;
        bool inside;
        std::string resolved;  // when inside
    } cases[] = {
        {"ten megabytes deep", deep + "x.png", true, at("first/") + deep + "x.png"},
        {"up and back", upAndBack + "a.png", true, at("first/a.png")},
        {"escaping", repeat("../", kFewer) + "outside/secret.txt", false, ""},
        {"through a link out", "link/" + fewer + "x.png", false, ""},
    };
    // Failures are labelled with the short name, as printing the path itself would flood the
    // output with megabytes.
    for (const Case& c : cases) {
        std::string resolved;
        EXPECT_EQ(eng::FileUtils::resolveInside(at("first"), c.relative, resolved), c.inside) << c.name;
        // A refusal must leave the result empty, so that no half-resolved path reaches the caller.
        EXPECT_EQ(resolved, c.inside ? eng::FileUtils::normalizePath(c.resolved) : "") << c.name;
    }
    eng::FileUtils::getInstance().setSearchPaths({at("first")});
    EXPECT_EQ(eng::FileUtils::getInstance().fullPathForFilename(upAndBack + "a.png"), at("first/a.png"));
    // Confinement alone would allow this name, as no directory "a" has to exist for that; the
    // lookup is empty because there is no such file.
    EXPECT_EQ(eng::FileUtils::getInstance().fullPathForFilename(fewer + "x.png"), "");
}

// Works on the text alone: ".." at the root is dropped, a leading ".." of a relative path is kept
// because nothing precedes it to cancel, and an empty path becomes ".".
TEST(FileUtilsPath, Normalize) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/a//b/./c/", "/a/b/c"}, {"a/../b", "b"}, {"/../a", "/a"},
                 {"../a", "../a"},         {"", "."},       {"/", "/"}};
    for (const Case& c : cases) EXPECT_EQ(eng::FileUtils::normalizePath(c.in), c.out) << c.in;
}

TEST_F(FileUtilsTest, ReadFileHonoursSizeLimit) {
    std::string contents;
    EXPECT_TRUE(eng::FileUtils::getInstance().readFile(at("first/a.png"), contents));
    EXPECT_EQ(contents, "first/a.png");
    // The file holds 11 bytes, so a limit of 4 makes the read fail instead of returning the first
    // four.
    EXPECT_FALSE(eng::FileUtils::getInstance().readFile(at("first/a.png"), contents, 4));
    EXPECT_FALSE(eng::FileUtils::getInstance().readFile(at("first/none"), contents));
}

}  // namespace
