/*
 * Checks how the sub-themes under a theme's diy folder are merged into the theme's own record
 * tree. A typical test copies a fixture tree, loads the main locker file, runs the merge and
 * flattens the result into lines of the form src@origin. Because the origin separates the theme's
 * own records from merged clones, comparing these lines checks content, order and source at once.
 * Messages are checked on two channels: directories that cannot be opened appear on standard
 * error, paths leading out of the theme in the captured log. The closing tests cover object
 * lifetime and the directory listing on its own.
 */
#include "core/theme/CBackgroundInfo.h"
#include "core/theme/CDecorationEffectInfo.h"
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/CDecorationSpriteInfo.h"
#include "core/theme/CDecorationTextInfo.h"
#include "core/theme/CEffectInfo.h"
#include "core/theme/CLockerXml.h"
#include "core/theme/QMDirectory.h"
#include "core/theme/ThemePaths.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// A fresh, writable copy of a fixture tree, so tests can remove, add or link folders.
std::string copyTree(const std::string& fixture, const std::string& tag) {
    // The tag names the copy, so each caller needs its own: two callers with one tag would delete
    // each other's tree.
    fs::path target = testsupport::outputPath("theme-diy-" + tag);
    // Leftovers of an earlier run have to go first: fs::copy is given no overwrite option and
    // throws when a target file already exists.
    fs::remove_all(target);
    fs::copy(testsupport::fixturePath("theme-diy/" + fixture), target, fs::copy_options::recursive);
    return target.string();
}

// Sub-directory names in the order the system lists them, found without the code under test.
Lines listedSubThemes(const std::string& directory) {
    Lines names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        // is_directory() follows links, so a link to a folder also answers true; the is_symlink()
        // test is what leaves it out.
        if (entry.is_directory() && !entry.is_symlink()) names.push_back(entry.path().filename().string());
    }
    return names;
}

// Turns the record's source into text. A record of the theme itself has an empty relation path and
// gives just "main:", a merged one gives for example "diy:diy/background/sunset/resource".
std::string origin(const CXmlData* record) {
    return (record->isDiy() ? "diy:" : "main:") + record->getRelationPath()->getString();
}

// Joins src and origin, as in "clouds@diy:diy/background/sunset/resource". Two records with the
// same src from different sub-themes therefore stay distinguishable.
std::string describe(const CXmlData* record) {
    return record->getAttributeText("src") + "@" + origin(record);
}

// Walks the image records by index until the getter returns null. A theme without a background
// section also gives an empty list, so a test that cares about the difference has to check
// getBackgroundInfo() itself.
Lines images(const CLockerXml& locker) {
    Lines lines;
    if (CBackgroundInfo* bg = locker.getBackgroundInfo()) {
        for (std::size_t i = 0; CXmlData* item = bg->getImageChildObject(i); ++i)
            lines.push_back(describe(item));
    }
    return lines;
}

// Sprites sit in the same background section as the images but are indexed separately, so both
// lists start at 0.
Lines sprites(const CLockerXml& locker) {
    Lines lines;
    if (CBackgroundInfo* bg = locker.getBackgroundInfo()) {
        for (std::size_t i = 0; CXmlData* item = bg->getSpriteChildObject(i); ++i)
            lines.push_back(describe(item));
    }
    return lines;
}

// As with the background lists, an absent effect section and an empty one both come out as no
// lines.
Lines effects(const CLockerXml& locker) {
    Lines lines;
    if (CEffectInfo* eff = locker.getEffectInfo()) {
        for (std::size_t i = 0; CXmlData* item = eff->getChildObject(i); ++i) lines.push_back(describe(item));
    }
    return lines;
}

// Decoration items with their kind, checked against their class.
Lines decorations(const CLockerXml& locker) {
    Lines lines;
    if (CDecorationInfo* decorate = locker.getDecorationInfo()) {
        for (std::size_t i = 0; CXmlData* item = decorate->getChildObject(i); ++i) {
            // The kind is a number worked out from the record, while the dynamic_cast looks at its
            // real class. A clone made with the wrong class would keep its attributes and pass a
            // text comparison, so the two are checked against each other.
            int kind = CDecorationFlag::decorationKindOf(item);
            bool classMatches = (kind == kDecorationSprite && dynamic_cast<CDecorationSpriteInfo*>(item)) ||
                                (kind == kDecorationEffect && dynamic_cast<CDecorationEffectInfo*>(item)) ||
                                (kind == kDecorationText && dynamic_cast<CDecorationTextInfo*>(item));
            // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
            // do not compile in a function that returns Lines.
            EXPECT_TRUE(classMatches) << describe(item);
            // The kind goes in front, giving lines such as
            // "2:colorchange@diy:diy/templates/tpl/resource".
            lines.push_back(std::to_string(kind) + ":" + describe(item));
        }
    }
    return lines;
}

// Expected origins of the sub-themes in the "full" fixture that contribute records. The part after
// "diy:" is the sub-theme's resource folder relative to the theme root, without a leading or
// trailing slash.
const char* const kSunset = "diy:diy/background/sunset/resource";
const char* const kTemplate = "diy:diy/templates/tpl/resource";
const char* const kDecoration = "diy:diy/decoration/deco/resource";

// Builds an expected line in the format of describe(); the two must change together.
std::string at(const char* src, const char* where) {
    return std::string(src) + "@" + where;
}

// Gives each test its own autorelease pool and log capture. Locals of a test body, such as the
// locker, are released before these members are destroyed.
class DiyMerge : public testing::Test {
  protected:
    // Loads only the theme's own locker file, with an empty relation path, which is why its
    // records read "main:". Merging is left to the test, so the state before it can be checked
    // too.
    eng::RefPtr<CLockerXml> loadTheme(const std::string& root) {
        eng::RefPtr<CLockerXml> locker(CLockerXml::create(false));
        EXPECT_TRUE(locker->loadDataFromFile(QM::lockerFilePath(root), ""));
        return locker;
    }

    eng::AutoreleasePool pool_;
    // Keeps the engine's log lines off the standard error stream, which some tests read.
    testsupport::LogCapture log_;
};

TEST_F(DiyMerge, AllThreeKindsAppendAfterTheThemesOwnRecords) {
    std::string root = copyTree("full", "all");
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    // Capturing starts after the load, so only output of the merge counts. Empty output here also
    // means that the three kind directories could be opened.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(locker->loadDiyDataFromFile(root));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The theme's own background keeps deciding type, duration and modifier.
    CBackgroundInfo* bg = locker->getBackgroundInfo();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getAttributeText("type"), "Image");
    EXPECT_EQ(bg->getAttributeText("duration"), "2");
    EXPECT_EQ(bg->getAttributeText("modify"), "main.xml");
    // The section itself stays the theme's own; only children are added to it.
    EXPECT_EQ(origin(bg), "main:");

    // Kind by kind (background, templates, decoration); within a sub-theme background, then
    // decorations, then effects. The plain file, the sub-theme without a locker file and the one
    // with an empty locker file add nothing.
    EXPECT_EQ(images(*locker), (Lines{at("main_bg.png", "main:"), at("tpl_bg.png", kTemplate)}));
    EXPECT_EQ(sprites(*locker), (Lines{at("clouds", kSunset)}));
    // The theme's own record comes first, then the sub-themes in kind order. The sunset background
    // has no effect to add, so the template's follows directly.
    EXPECT_EQ(effects(*locker),
              (Lines{at("main.plist", "main:"), at("tplEffect", kTemplate), at("deco.plist", kDecoration)}));
    // The decoration sub-theme's items arrive with kinds 2, 1, 0, so the merged list is not
    // grouped or sorted by kind.
    EXPECT_EQ(decorations(*locker),
              (Lines{"0:" + at("mainSprite", "main:"), "0:" + at("tplSprite", kTemplate),
                     "2:" + at("colorchange", kTemplate), "2:" + at("fadechange", kDecoration),
                     "1:" + at("sparkle.plist", kDecoration), "0:" + at("decoSprite", kDecoration)}));
    // Clones carry every attribute, also those no builder reads; the touch effect is not merged.
    EXPECT_EQ(bg->getSpriteChildObject(0)->getAttributeText("custom"), "kept");
    EXPECT_EQ(bg->getSpriteChildObject(0)->getAttributeText("fitHeight"), "true");
    // Index 2 is the template's "colorchange" text and index 4 the "sparkle.plist" effect, counted
    // in the decoration list above.
    EXPECT_EQ(locker->getDecorationInfo()->getChildObject(2)->getAttributeText("content"), "Hello");
    EXPECT_EQ(locker->getDecorationInfo()->getChildObject(4)->getAttributeText("scale"), "2");
    EXPECT_EQ(locker->getTouchEffect(), nullptr);
}

// A merged record keeps only a relative src, so its relation path has to lead to the sub-theme's
// folder. Without it, tpl_bg.png would be looked for beside the theme's own pictures.
TEST_F(DiyMerge, ClonedPicturesResolveInTheSubThemesResourceDirectory) {
    std::string root = copyTree("full", "resolve");
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    ASSERT_TRUE(locker->loadDiyDataFromFile(root));
    CBackgroundInfo* bg = locker->getBackgroundInfo();
    ASSERT_NE(bg, nullptr);
    struct Row {
        std::size_t index;
        std::string expected;
    };
    // The comparison is on exact text. For the theme's own image the relation segment is empty,
    // which leaves the two slashes in a row; the merged image has its sub-theme's folder between
    // them.
    for (const Row& row :
         {Row{0, root + "//main_bg.png"}, Row{1, root + "/diy/templates/tpl/resource/tpl_bg.png"}}) {
        CBackgroundImageInfo* image = bg->getImageChildObject(row.index);
        ASSERT_NE(image, nullptr);
        std::string path;
        ASSERT_TRUE(
            QM::resourceFilePath(root, QM::relationSegment(image), image->getAttributeText("src"), path));
        EXPECT_EQ(path, row.expected);
        EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(path)) << path;
    }
}

// One row per kind: the folder that stays and the complete lists expected after merging it alone.
struct KindCase {
    const char* kind;  // the only kind directory left
    Lines images, sprites, effects, decorations;
};

class DiyMergeKind : public DiyMerge, public testing::WithParamInterface<KindCase> {};

// Removes two of the three kind folders and checks that the remaining one merges just as it does
// in company.
TEST_P(DiyMergeKind, EachKindAlone) {
    const KindCase& row = GetParam();
    std::string root = copyTree("full", std::string("alone-") + row.kind);
    for (const char* kind : {"background", "templates", "decoration"}) {
        if (std::string(kind) != row.kind) fs::remove_all(root + "/diy/" + kind);
    }
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(locker->loadDiyDataFromFile(root));
    std::string errors = testing::internal::GetCapturedStderr();
    // Each missing kind directory says so once and merging goes on.
    for (const char* kind : {"background", "templates", "decoration"}) {
        std::string line = "cannot open directory: " + root + "/diy/" + kind + "\n";
        // Both sides are booleans: the message has to be there exactly when the kind was removed.
        // With "templates" left, the lines for background and decoration must be found and the one
        // for templates must not.
        EXPECT_EQ(errors.find(line) != std::string::npos, std::string(kind) != row.kind) << errors;
    }
    EXPECT_EQ(images(*locker), row.images);
    EXPECT_EQ(sprites(*locker), row.sprites);
    EXPECT_EQ(effects(*locker), row.effects);
    EXPECT_EQ(decorations(*locker), row.decorations);
}

// The theme's own records appear in each row because only the diy folders vary. The sprite list is
// empty except for "background", as neither the theme nor the other two kinds bring a sprite. The
// kind also becomes the test name's suffix, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DiyMergeKind,
    testing::Values(KindCase{"background",
                             {at("main_bg.png", "main:")},
                             {at("clouds", kSunset)},
                             {at("main.plist", "main:")},
                             {"0:" + at("mainSprite", "main:")}},
                    // A template's decorations and effects are merged as well as its background.
                    KindCase{"templates",
                             {at("main_bg.png", "main:"), at("tpl_bg.png", kTemplate)},
                             {},
                             {at("main.plist", "main:"), at("tplEffect", kTemplate)},
                             {"0:" + at("mainSprite", "main:"), "0:" + at("tplSprite", kTemplate),
                              "2:" + at("colorchange", kTemplate)}},
                    KindCase{
                        "decoration",
                        {at("main_bg.png", "main:")},
                        {},
                        {at("main.plist", "main:"), at("deco.plist", kDecoration)},
                        {"0:" + at("mainSprite", "main:"), "2:" + at("fadechange", kDecoration),
                         "1:" + at("sparkle.plist", kDecoration), "0:" + at("decoSprite", kDecoration)}}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

// Having nothing to merge is a success, not a failure: the call returns true in both rows, and
// only the messages tell a missing folder from an empty one.
TEST_F(DiyMerge, MissingAndEmptyFoldersMergeNothing) {
    struct Row {
        const char* tag;
        bool removeDiy;   // no "diy" folder at all
        bool emptyKinds;  // the three kind folders exist but are empty
    };
    for (const Row& row : {Row{"missing", true, false}, Row{"empty", false, true}}) {
        std::string root = copyTree("full", std::string("folders-") + row.tag);
        // Both rows start without the folder; the "empty" row then gets its three kind folders
        // back with nothing in them.
        fs::remove_all(root + "/diy");
        if (row.emptyKinds) {
            for (const char* kind : {"background", "templates", "decoration"})
                fs::create_directories(root + "/diy/" + kind);
        }
        eng::RefPtr<CLockerXml> locker = loadTheme(root);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(locker->loadDiyDataFromFile(root)) << row.tag;
        std::string errors = testing::internal::GetCapturedStderr();
        std::string expected;
        if (row.removeDiy) {
            for (const char* kind : {"background", "templates", "decoration"})
                expected += "cannot open directory: " + root + "/diy/" + kind + "\n";
        }
        // Comparing the whole output also fixes the order of the messages (background, templates,
        // decoration) and rules out any further line.
        EXPECT_EQ(errors, expected) << row.tag;
        EXPECT_EQ(images(*locker), (Lines{at("main_bg.png", "main:")}));
        EXPECT_TRUE(sprites(*locker).empty());
        EXPECT_EQ(effects(*locker), (Lines{at("main.plist", "main:")}));
        EXPECT_EQ(decorations(*locker), (Lines{"0:" + at("mainSprite", "main:")}));
    }
}

TEST_F(DiyMerge, ThemeWithoutBackgroundTakesItFromTheFirstListedSubTheme) {
    std::string root = copyTree("bare", "bare");
    // The listing order depends on the file system, so it is read from this very copy and the
    // expectations follow it instead of assuming a name order.
    Lines order = listedSubThemes(root + "/diy/background");
    ASSERT_EQ(order.size(), 2u);
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    // Precondition of the test: with a background of its own, the theme would keep its own
    // attributes and the sub-themes would only add children.
    ASSERT_EQ(locker->getBackgroundInfo(), nullptr);
    EXPECT_TRUE(locker->loadDiyDataFromFile(root));

    CBackgroundInfo* bg = locker->getBackgroundInfo();
    ASSERT_NE(bg, nullptr);
    // The two sub-themes differ in type, duration and modify, so these attributes show which of
    // them supplied the section.
    const bool oneFirst = order.front() == "one";
    EXPECT_EQ(bg->getAttributeText("type"), oneFirst ? "Image" : "AutoParallaxBackground");
    EXPECT_EQ(bg->getAttributeText("duration"), oneFirst ? "1.5" : "3");
    // An absent attribute of the first sub-theme is copied as empty text.
    EXPECT_EQ(bg->getAttributeText("modify"), oneFirst ? "one.xml" : "");
    EXPECT_EQ(origin(bg), std::string("diy:diy/background/") + order.front() + "/resource");
    // Images of the image-type sub-theme, sprites of the parallax one, whichever came first.
    EXPECT_EQ(images(*locker), (Lines{"one_a.png@diy:diy/background/one/resource",
                                      "one_b.png@diy:diy/background/one/resource"}));
    // Only one sub-theme contributes images and only the other sprites, so both lists are the same
    // for either listing order.
    EXPECT_EQ(sprites(*locker), (Lines{"two_sprite@diy:diy/background/two/resource",
                                       "two_as_sprite.png@diy:diy/background/two/resource"}));
    // Sections the sub-themes lack are not created.
    EXPECT_EQ(locker->getEffectInfo(), nullptr);
    EXPECT_EQ(locker->getDecorationInfo(), nullptr);
}

// Images and sprites accumulate, but the background holds a single video, so a later sub-theme
// replaces the earlier one's.
TEST_F(DiyMerge, VideoOfTheLaterListedSubThemeWins) {
    std::string root = copyTree("videos", "videos");
    Lines order = listedSubThemes(root + "/diy/background");
    ASSERT_EQ(order.size(), 2u);
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    EXPECT_TRUE(locker->loadDiyDataFromFile(root));
    CBackgroundVideoInfo* video = locker->getBackgroundInfo()->getBackgroundVideoInfo();
    ASSERT_NE(video, nullptr);
    // Each video is named after its sub-theme's folder, so the last listed name gives both the
    // expected src and the expected origin.
    EXPECT_EQ(describe(video), order.back() + ".mp4@diy:diy/background/" + order.back() + "/resource");
    // The video record carries its sub-theme's root size, written at parse time.
    EXPECT_EQ(video->getAttributeText("width"), "1080");
    EXPECT_EQ(locker->getBackgroundInfo()->getAttributeText("type"), "Video");
}

TEST_F(DiyMerge, SubThemesThatDoNotLoadAreSkipped) {
    std::string root = copyTree("full", "skipped");
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    const std::string kind = root + "/diy/background";
    // Three ways of not loading: an empty path, a locker file that does not exist and one that is
    // empty. Each returns false and adds nothing, as the sprite list below confirms.
    EXPECT_FALSE(locker->mergeDiyBackground("", "diy/background/x/resource"));
    EXPECT_FALSE(locker->mergeDiyBackground(kind + "/noLocker/resource/locker.xml",
                                            "diy/background/noLocker/resource"));
    EXPECT_FALSE(locker->mergeDiyTemplates(kind + "/emptyLocker/resource/locker.xml",
                                           "diy/background/emptyLocker/resource"));
    // The per-kind merge functions do not check where the locker file lies: the decoration one
    // takes a background sub-theme and merges its sprite. The relation path is stored as passed
    // in.
    EXPECT_TRUE(locker->mergeDiyDecoration(kind + "/sunset/resource/locker.xml", "any/relation"));
    EXPECT_EQ(sprites(*locker), (Lines{"clouds@diy:any/relation"}));
    // The per-kind loaders refuse an empty path, except the background one, which lists it.
    EXPECT_FALSE(locker->loadDiyTemplatesData(""));
    EXPECT_FALSE(locker->loadDiyDecorationData(""));
    EXPECT_FALSE(locker->loadDiyDataFromFile(""));
}

// The merge accepts a locker only when it is marked as diy; a refused or null one leaves the
// target unchanged.
TEST_F(DiyMerge, OnlyDiyLockersMerge) {
    std::string root = copyTree("full", "notdiy");
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    eng::RefPtr<CLockerXml> plain(CLockerXml::create(false));
    ASSERT_TRUE(plain->loadDataFromFile(root + "/diy/templates/tpl/resource/locker.xml", "r"));
    EXPECT_FALSE(locker->mergeDiyLocker(plain.get()));
    EXPECT_FALSE(locker->mergeDiyLocker(nullptr));
    EXPECT_EQ(images(*locker), (Lines{at("main_bg.png", "main:")}));

    // Same object, same records: only the flag differs from the refused call above, so the flag is
    // read when merging, not when loading.
    plain->setDiy(true);
    EXPECT_TRUE(locker->mergeDiyLocker(plain.get()));
    // The theme's own main_bg.png plus the template's tpl_bg.png.
    EXPECT_EQ(images(*locker).size(), 2u);
    // Merging a record into itself appends one copy and ends.
    EXPECT_TRUE(plain->mergeDiyLocker(plain.get()));
    // One effect before, two after. A merge that kept checking the growing list for its end would
    // never finish here.
    EXPECT_EQ(effects(*plain).size(), 2u);
}

TEST_F(DiyMerge, LinksAreNotSubThemesAndPathsStayInsideTheTheme) {
    std::string root = copyTree("full", "links");
    std::string outside = copyTree("full", "links-outside");
    // A linked sub-theme directory is not listed.
    fs::create_directory_symlink(outside + "/diy/templates/tpl", root + "/diy/background/linked");
    // A sub-theme whose resource folder leads out of the theme is refused.
    fs::remove_all(root + "/diy/decoration/deco/resource");
    // The link's target holds a valid locker file, so the sub-theme is dropped because of where
    // the path leads, not because loading fails.
    fs::create_directory_symlink(outside + "/diy/decoration/deco/resource",
                                 root + "/diy/decoration/deco/resource");
    eng::RefPtr<CLockerXml> locker = loadTheme(root);
    testsupport::LogCapture& log = log_;
    // Only messages of the merge may count below, so whatever loading the theme logged is dropped
    // first.
    log.clear();
    EXPECT_TRUE(locker->loadDiyDataFromFile(root));
    // Had the linked folder been followed, a second tpl_bg.png would show up with an origin under
    // diy/background.
    EXPECT_EQ(images(*locker), (Lines{at("main_bg.png", "main:"), at("tpl_bg.png", kTemplate)}));
    EXPECT_EQ(effects(*locker), (Lines{at("main.plist", "main:"), at("tplEffect", kTemplate)}));
    // Exactly one refusal, for the decoration sub-theme. The linked background folder is passed
    // over in the listing and so is not reported.
    EXPECT_EQ(log.count("#### Error : path outside"), 1u);

    // A "diy" folder that is itself a link out of the theme merges nothing.
    std::string linkedRoot = copyTree("bare", "linked-diy");
    fs::remove_all(linkedRoot + "/diy");
    // The target has all three kind folders with usable sub-themes, so following the link would
    // visibly merge records.
    fs::create_directory_symlink(outside + "/diy", linkedRoot + "/diy");
    eng::RefPtr<CLockerXml> bare = loadTheme(linkedRoot);
    log.clear();
    EXPECT_TRUE(bare->loadDiyDataFromFile(linkedRoot));
    EXPECT_EQ(bare->getBackgroundInfo(), nullptr);
    EXPECT_EQ(bare->getDecorationInfo(), nullptr);
    // One refusal for each of the three kinds; the call as a whole still returns true.
    EXPECT_EQ(log.count("#### Error : path outside"), 3u);
}

// Stands outside the DiyMerge fixture because it needs a pool that ends before the final count;
// the fixture's pool would still be open then.
TEST(DiyMergeLifetime, MergedThemeLeavesNothingBehindWhenDropped) {
    testsupport::LogCapture log;
    std::string root = copyTree("full", "lifetime");
    // Baseline for both counts, taken before the pool and the locker exist.
    const std::size_t before = eng::Ref::liveObjectCount();
    {
        eng::AutoreleasePool pool;
        eng::RefPtr<CLockerXml> locker(CLockerXml::create(false));
        ASSERT_TRUE(locker->loadDataFromFile(QM::lockerFilePath(root), ""));
        ASSERT_TRUE(locker->loadDiyDataFromFile(root));
        // Autoreleased objects stay alive until the pool lets go of them. Draining it leaves what
        // the locker itself holds.
        pool.drain();
        // Only the merged tree is alive: the sub-themes' temporary parsers are gone.
        EXPECT_GT(eng::Ref::liveObjectCount(), before);
    }
    // At the end of the block the locker goes first and the pool after it, so anything above the
    // baseline now is a leak.
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

TEST(SubDirectoryList, ListsRealDirectoriesOnly) {
    eng::AutoreleasePool pool;
    testsupport::LogCapture log;
    std::string root = copyTree("full", "listing");
    const std::string directory = root + "/diy/background";
    fs::create_directory_symlink(root + "/diy/templates", directory + "/link");
    eng::RefPtr<eng::Array> list(eng::Array::create());
    // An entry put in beforehand shows that the function appends to the list and does not clear
    // it.
    list->addObject(eng::String::create("existing"));
    EXPECT_TRUE(QM::getSubDirectoryList(directory, list.get()));
    Lines names;
    for (eng::Ref* object : *list) names.push_back(static_cast<eng::String*>(object)->getString());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "existing");
    // The earlier entry has been checked in first place; it has to go before sorting, which would
    // mix it with the listed names.
    names.erase(names.begin());
    // The listing order is the system's; compare as sets.
    std::sort(names.begin(), names.end());
    // Neither the link created above nor the plain file notes.txt is listed, while sub-themes
    // without a usable locker file are: the listing does not look inside.
    EXPECT_EQ(names, (Lines{"emptyLocker", "noLocker", "sunset"}));

    // False is kept for unusable arguments, an empty path or no list. A directory that cannot be
    // opened returns true with a message and leaves the list as it was.
    EXPECT_FALSE(QM::getSubDirectoryList("", list.get()));
    EXPECT_FALSE(QM::getSubDirectoryList(directory, nullptr));
    eng::RefPtr<eng::Array> none(eng::Array::create());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(QM::getSubDirectoryList(root + "/nowhere", none.get()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open directory: " + root + "/nowhere\n");
    EXPECT_EQ(none->count(), 0u);
    // A plain file cannot be opened as a directory either.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(QM::getSubDirectoryList(directory + "/notes.txt", none.get()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open directory: " + directory + "/notes.txt\n");
}

// A tool may keep quiet about directories that do not exist (a theme without DIY sub-themes);
// one that exists but cannot be opened as a directory is still reported.
TEST(SubDirectoryList, MissingDirectoriesCanGoUnreported) {
    eng::AutoreleasePool pool;
    std::string root = copyTree("full", "unreported");
    eng::RefPtr<eng::Array> none(eng::Array::create());
    // The setting is shared by the whole process, so the test first makes sure that it starts from
    // reporting.
    ASSERT_TRUE(QM::reportsMissingDirectories());
    QM::setReportMissingDirectories(false);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(QM::getSubDirectoryList(root + "/nowhere", none.get()));
    EXPECT_TRUE(QM::getSubDirectoryList(root + "/diy/background/notes.txt", none.get()));
    // This path runs through a plain file. The system reports that differently from a name that
    // does not exist, so it is not kept quiet.
    EXPECT_TRUE(QM::getSubDirectoryList(root + "/diy/background/notes.txt/inside", none.get()));
    const std::string err = testing::internal::GetCapturedStderr();
    // Switched back before the checks, so that even when they fail later tests find reporting on.
    QM::setReportMissingDirectories(true);
    // Two lines for three calls: "nowhere" is the one left out.
    EXPECT_EQ(err, "cannot open directory: " + root + "/diy/background/notes.txt\n" +
                       "cannot open directory: " + root + "/diy/background/notes.txt/inside\n");
    EXPECT_EQ(none->count(), 0u);
}

}  // namespace
