// The scene builder: what GeneralSence reads, the order BuildSence puts nodes on the layer, the
// lock types, and themes with broken parts.
#include "core/scene/COrinSence.h"
#include "core/services/CInfoManager.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/QMUnlockSprite.h"
#include "core/widgets/QMNewClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks theme assembly in two stages: loading fills a layer's background and decoration lists,
// and BuildSence then puts nodes from those lists, plus any lock controls, on the layer as
// children. Most tests take a loaded layer from the fixture's general() and compare its lists with
// its children. The decoration registry, the lock type, the instance layer and the design size are
// shared across layers, so the order of loads and builds inside a test matters.
class AssemblyTest : public testsupport::SceneFixture {};

TEST_F(AssemblyTest, BackgroundThenDecorationsInListOrder) {
    bool loaded = false;
    eng::RefPtr<COrinSence> layer = general("default", &loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(layer->getBackgrounds()->count(), 1u);
    ASSERT_EQ(layer->getDecorations()->count(), 3u);
    layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    // Compares node pointers, so the children must be the very objects in the lists, background
    // first, and nothing else may be added.
    std::vector<eng::Node*> expected{static_cast<eng::Node*>(layer->getBackgrounds()->objectAtIndex(0))};
    for (const auto& node : *layer->getDecorations()) expected.push_back(static_cast<eng::Node*>(node.get()));
    EXPECT_EQ(layer->getChildren(), expected);
    EXPECT_EQ(expected.front()->getZOrder(), 0);
    // Named decorations are registered for clicks.
    EXPECT_EQ(COrinSence::getDecorationObjects()->objectForKey("dial"), expected[1]);
    EXPECT_EQ(COrinSence::getDecorationObjects()->objectForKey("sky"), expected[2]);
}

TEST_F(AssemblyTest, OnlyTheFirstBackgroundIsShown) {
    eng::RefPtr<COrinSence> layer = general("bg-parallax");
    ASSERT_EQ(layer->getBackgrounds()->count(), 2u);
    layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    // Both backgrounds stay in the list; the choice of the first is made in BuildSence, not while
    // loading.
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren().front(), layer->getBackgrounds()->objectAtIndex(0));
}

TEST_F(AssemblyTest, LockTypeChoosesTheControls) {
    // What the controls put on the layer after the background, by kind.
    struct Kinds {
        bool slide = false, clock = false, pattern = false, pin = false;
        // The defaulted comparison covers all four flags, so an unexpected control fails a row
        // just as a missing one does.
        bool operator==(const Kinds&) const = default;
    };
    struct Case {
        int lockType;
        Kinds kinds;
    } cases[] = {
        {0, {true, false, false, false}},  // the slide unlock brings its own clock
        {1, {false, true, false, false}}, {2, {false, true, true, false}},
        {3, {false, true, false, true}},  {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lockType);
        eng::RefPtr<COrinSence> layer = general("bg-single");
        layer->BuildSence(COrinSence::kSceneTypeLockScreen, c.lockType);
        EXPECT_EQ(COrinSence::s_IntLockType, c.lockType);
        Kinds found;
        for (eng::Node* child : layer->getChildren()) {
            // Each flag stays set once a child of its kind is met, and children of other kinds,
            // such as the background, change nothing.
            found.slide = found.slide || dynamic_cast<QMUnlockSprite*>(child);
            found.clock = found.clock || dynamic_cast<QMNewClock*>(child);
            found.pattern = found.pattern || dynamic_cast<CCLinkingLayer*>(child);
            found.pin = found.pin || dynamic_cast<CCNumberLayer*>(child);
        }
        EXPECT_TRUE(found == c.kinds);
        // For a type without controls the flags would miss a child of some other kind, so the
        // count shows that the background stands alone.
        if (c.lockType == 7) {
            EXPECT_EQ(layer->getChildrenCount(), 1u);
        }
    }
    // A wallpaper build leaves the lock type of the last lock-screen build and adds no control.
    COrinSence::s_IntLockType = 2;
    eng::RefPtr<COrinSence> wallpaper = general("bg-single");
    wallpaper->BuildSence(COrinSence::kSceneTypeWallpaper, 3);
    EXPECT_EQ(COrinSence::s_IntLockType, 2);
    EXPECT_EQ(wallpaper->getChildrenCount(), 1u);
}

TEST_F(AssemblyTest, DesignSizeComesFromTheRootFile) {
    general("bg-single");
    EXPECT_EQ(CInfoManager::shareInfoManager()->getScreenWidth(), 1080);
    EXPECT_EQ(CInfoManager::shareInfoManager()->getScreenHeight(), 1920);
    // Loaded second on purpose: the shared size must drop from 1080 x 1920 to 0 rather than keep
    // the previous theme's values.
    general("no-size");
    EXPECT_EQ(CInfoManager::shareInfoManager()->getScreenWidth(), 0);
    EXPECT_EQ(CInfoManager::shareInfoManager()->getScreenHeight(), 0);
}

TEST_F(AssemblyTest, MissingRootFileBuildsNothing) {
    testsupport::LogCapture log;
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    // An empty file name and an unreadable file fail with different messages; buildThemeLayer
    // turns a failed load into a null pointer.
    EXPECT_FALSE(layer->GeneralSence("", "/nowhere"));
    EXPECT_TRUE(log.contains("COrinSence::GeneralSence szlockerxml is null"));
    EXPECT_FALSE(layer->GeneralSence("/nowhere/lwp.xml", "/nowhere"));
    EXPECT_TRUE(log.contains("COrinSence::GeneralSence loadDataFromFile is false"));
    EXPECT_EQ(COrinSence::buildThemeLayer("/nowhere/lwp.xml", "/nowhere", 0, 0), nullptr);
}

TEST_F(AssemblyTest, BrokenPartsAreLeftOutWithOneErrorLineEach) {
    testsupport::LogCapture log;
    bool loaded = false;
    eng::RefPtr<COrinSence> layer = general("broken", &loaded);
    ASSERT_TRUE(loaded);
    // The missing picture and the unknown sprite kind; the two good sprites are built.
    EXPECT_EQ(log.count("#### Error : "), 2u);
    // The equal counts tie the file name to the picture error: a line with one but not the other
    // would break the match.
    EXPECT_EQ(log.count("gone.png"), log.count("#### Error : cannot load picture"));
    EXPECT_EQ(log.count("#### Error : unknown sprite type 'Skeleton'"), 1u);
    EXPECT_EQ(layer->getDecorations()->count(), 2u);
    EXPECT_NE(COrinSence::getDecorationObjects()->objectForKey("first"), nullptr);
    EXPECT_NE(COrinSence::getDecorationObjects()->objectForKey("last"), nullptr);
    EXPECT_EQ(COrinSence::getDecorationObjects()->objectForKey("missing"), nullptr);
}

TEST_F(AssemblyTest, EachBuilderStartsANewRegistryAndTheInstanceLayerLetsGoOffStage) {
    eng::RefPtr<COrinSence> first = general("default");
    EXPECT_NE(COrinSence::getDecorationObjects()->objectForKey("dial"), nullptr);
    eng::RefPtr<COrinSence> second = COrinSence::create();
    // Creating a layer is enough to empty the registry, even while the first layer is still alive.
    EXPECT_EQ(COrinSence::getDecorationObjects()->count(), 0u);

    first->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    COrinSence::setInstanceLayer(first.get());
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(first.get());
    director->runWithScene(scene);
    director->stepFrame(0);
    EXPECT_EQ(COrinSence::getInstanceLayer(), first.get());
    director->replaceScene(eng::Scene::create());
    // The scene change takes effect in this step. The local reference keeps the first layer alive,
    // so the instance pointer is cleared by leaving the stage, not by destruction.
    director->stepFrame(0);
    EXPECT_EQ(COrinSence::getInstanceLayer(), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
}

}  // namespace
