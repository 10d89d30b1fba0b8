// The application delegate and the scene factories, with a stand-in scene builder that
// records what it is asked for.
#include "TaskQueueFixture.h"
#include "core/host/AppDelegate.h"
#include "core/host/HelloWorld.h"
#include "core/host/RendererHost.h"
#include "core/host/SceneBridge.h"
#include "engine/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The arguments of one builder call, with the strings copied so that a test can compare them after
// the call has returned.
struct BuildRequest {
    std::string rootFile, root;
    int sceneType, lockType;
};

// Puts a recording builder in the place of the real one. A scene factory that asks for a theme
// layer leaves an entry in requests and, while themeLoads is true, gets an empty layer that is
// also noted in layers.
class AppShellTest : public TaskQueueFixture {
  protected:
    void SetUp() override {
        TaskQueueFixture::SetUp();
        SceneBridge::setThemeLayerBuilder([this](const std::string& rootFile, const std::string& root,
                                                 int sceneType, int lockType) -> eng::Node* {
            // Recorded before themeLoads is looked at, so a build that fails counts as a request
            // too.
            requests.push_back({rootFile, root, sceneType, lockType});
            if (!themeLoads) return nullptr;
            eng::Layer* layer = eng::Layer::create();
            layers.push_back(layer);
            return layer;
        });
    }
    void TearDown() override {
        // The builder captures this fixture, so it must be taken out before the fixture is
        // destroyed. The base class is torn down last, the reverse of SetUp.
        SceneBridge::setThemeLayerBuilder(nullptr);
        SceneBridge::setInstanceLayer(nullptr);
        TaskQueueFixture::TearDown();
    }

    std::vector<BuildRequest> requests;
    // Plain pointers that keep nothing alive; they serve to check that a scene holds the very
    // layer the builder returned.
    std::vector<eng::Node*> layers;
    bool themeLoads = true;
};

TEST_F(AppShellTest, LaunchWithoutAViewFailsWithALogLine) {
    testsupport::LogCapture log;
    AppDelegate delegate;
    // No setGLView call comes first, so the launch has to refuse, and it must do so without
    // leaving a scene on the director's stack.
    EXPECT_FALSE(delegate.applicationDidFinishLaunching());
    EXPECT_TRUE(log.contains("applicationDidFinishLaunching: no director or GL view, cannot start"));
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 0u);
}

TEST_F(AppShellTest, LaunchRunsAnEmptySceneAtThirtyFramesAndFollowsBackgroundAndForeground) {
    eng::GLView* view = hostView();
    ASSERT_NE(view, nullptr);
    // The director is shared by the whole process, so it is reset before the launch whose effects
    // are checked below.
    eng::Director::getInstance()->reset();
    AppDelegate delegate;
    delegate.setGLView(view);
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    eng::Director* director = eng::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop();
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);

    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // The frame counter shows whether mainLoop did any work: it must stand still in the background
    // and rise by exactly one for the single pass after the return.
    const auto frames = director->getTotalFrames();
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), frames);
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(AppShellTest, DelegateStartsAtTheDefaultWallpaperRootAndIgnoresNullRoots) {
    // Set before the delegate exists, so the check below proves that creating a delegate puts the
    // default root back.
    AppDelegate::setAppExecPath("/elsewhere");
    AppDelegate delegate;
    EXPECT_EQ(AppDelegate::getAppExecPath(), AppDelegate::defaultWallpaperRoot());
    EXPECT_TRUE(AppDelegate::getAppExecPath().ends_with("/lwp"));
    // Null must leave the stored root as it was: the default for the wallpaper, and "/lock" for
    // the lock screen, which is first given a value of its own to keep.
    AppDelegate::setAppExecPath(nullptr);
    AppDelegate::setAppUnlockExecPath("/lock");
    AppDelegate::setAppUnlockExecPath(nullptr);
    EXPECT_EQ(AppDelegate::getAppExecPath(), AppDelegate::defaultWallpaperRoot());
    EXPECT_EQ(AppDelegate::getAppUnlockExecPath(), "/lock");
}

TEST_F(AppShellTest, WallpaperSceneReadsTheRootFileAndRegistersTheInstanceLayer) {
    AppDelegate::setAppExecPath("/sdcard/t1");
    eng::Scene* scene = HelloWorld::scene();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rootFile, "/sdcard/t1/lwp.xml");
    EXPECT_EQ(requests[0].root, "/sdcard/t1");
    EXPECT_EQ(requests[0].sceneType, SceneBridge::kSceneWallpaper);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], layers[0]);
    EXPECT_EQ(SceneBridge::getInstanceLayer(), layers[0]);

    // A theme that does not load gives a blank scene, not none.
    themeLoads = false;
    eng::Scene* blank = HelloWorld::scene();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getChildrenCount(), 0u);
}

TEST_F(AppShellTest, RootsLongerThanTheOldBufferAreReadInFull) {
    // The prefix has 8 characters and the tail 300, so the root is 308 long and the expected file
    // path 316. A path cut short anywhere would fail the comparison.
    const std::string root = "/sdcard/" + std::string(300, 'r');
    AppDelegate::setAppExecPath(root.c_str());
    AppDelegate::setAppUnlockExecPath(root.c_str());
    HelloWorld::scene();
    // Passing true forces a build, so this call makes a second request whether or not a
    // lock-screen scene is already kept.
    HelloWorld::sceneUnlock(true, 0);
    ASSERT_EQ(requests.size(), 2u);
    for (const BuildRequest& request : requests) EXPECT_EQ(request.rootFile, root + "/lwp.xml");
}

TEST_F(AppShellTest, LockScreenSceneIsKeptUnlessANewOneIsAskedFor) {
    // With no scene kept yet, even false builds one. The next call gets that same scene back, and
    // its lock type 3 never reaches the builder.
    eng::Scene* first = HelloWorld::sceneUnlock(false, 0);
    eng::Scene* again = HelloWorld::sceneUnlock(false, 3);
    EXPECT_EQ(again, first);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].lockType, 0);  // still the controls of lock type 0
    EXPECT_EQ(requests[0].sceneType, SceneBridge::kSceneLockScreen);

    eng::Scene* fresh = HelloWorld::sceneUnlock(true, 2);
    EXPECT_NE(fresh, first);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].lockType, 2);
    // The fresh scene has replaced the first as the kept one, so this call returns it and lock
    // type 1 is ignored in turn.
    EXPECT_EQ(HelloWorld::sceneUnlock(false, 1), fresh);
    // The factory must hand the scene over untransformed: anchor and position at the origin, scale
    // 1.
    EXPECT_EQ(fresh->getAnchorPoint().x, 0);
    EXPECT_EQ(fresh->getAnchorPoint().y, 0);
    EXPECT_EQ(fresh->getScale(), 1);
    EXPECT_EQ(fresh->getPosition().x, 0);
    EXPECT_EQ(fresh->getPosition().y, 0);
}

TEST_F(AppShellTest, BlankLockScreenIsKeptAndTheEmptyRootReadsSlashLwpXml) {
    themeLoads = false;
    AppDelegate::setAppUnlockExecPath("");
    eng::Scene* blank = HelloWorld::sceneUnlock(false, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rootFile, "/lwp.xml");
    EXPECT_EQ(blank->getChildrenCount(), 0u);
    // A scene without a layer is kept like any other: the second call returns it and the request
    // count stays at 1, so the failed theme is not tried again.
    EXPECT_EQ(HelloWorld::sceneUnlock(false, 1), blank);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(AppShellTest, TheLockScreenLayerIsNotTheInstanceLayer) {
    // The wallpaper is built first, so that a registered layer exists which the lock-screen build
    // could wrongly replace.
    HelloWorld::scene();
    eng::Node* wallpaper = SceneBridge::getInstanceLayer();
    ASSERT_NE(wallpaper, nullptr);
    eng::Scene* lock = HelloWorld::sceneUnlock(true, 3);
    ASSERT_EQ(lock->getChildrenCount(), 1u);
    EXPECT_NE(lock->getChildren()[0], wallpaper);
    EXPECT_EQ(SceneBridge::getInstanceLayer(), wallpaper);
}

}  // namespace

namespace {

// A layer that claims every touch and notes what reaches it, in GL coordinates.
class TouchRecorder : public eng::Layer {
  public:
    // autorelease gives the creator's reference to the release pool, so the layer outlives the
    // next drain only if something retains it, here the scene it is added to.
    static TouchRecorder* create() {
        auto* layer = new TouchRecorder();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch, which is what lets its later moves, end or cancel arrive
    // here.
    bool onTouchBegan(eng::Touch* touch) override {
        events.push_back("began " + where(touch));
        return true;
    }
    void onTouchMoved(eng::Touch* touch) override { events.push_back("moved " + where(touch)); }
    void onTouchEnded(eng::Touch* touch) override { events.push_back("ended " + where(touch)); }
    void onTouchCancelled(eng::Touch* touch) override { events.push_back("cancelled " + where(touch)); }
    std::vector<std::string> events;

  private:
    // Gives "id x,y" with the coordinates cut to whole numbers, so that the events can be compared
    // as exact strings.
    static std::string where(eng::Touch* touch) {
        return std::to_string(touch->getId()) + " " + std::to_string(int(touch->getLocation().x)) + "," +
               std::to_string(int(touch->getLocation().y));
    }
};

TEST_F(AppShellTest, RendererTouchesReachTheSceneInGlCoordinates) {
    ASSERT_NE(hostView(), nullptr);
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    TouchRecorder* layer = TouchRecorder::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    director->runWithScene(scene);
    // One frame is run so that the scene is on stage before the first touch is sent.
    frame();

    RendererHost::touchesBegin(3, 10, 20);
    RendererHost::touchesMove({3}, {15}, {30});
    RendererHost::touchesEnd(3, 15, 30);
    RendererHost::touchesBegin(4, 0, 0);
    // Extra ids without coordinates are ignored.
    RendererHost::touchesCancel({4, 5}, {1}, {2});
    // The host counts y down from the top and GL counts it up from the bottom, so on this view,
    // 1920 high, y 20 arrives as 1900, 30 as 1890, 0 as 1920 and 2 as 1918, while x is unchanged.
    // Nothing may appear for id 5.
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"began 3 10,1900", "moved 3 15,1890", "ended 3 15,1890",
                                        "began 4 0,1920", "cancelled 4 1,1918"}));
    // Takes the scene off the shared director, so that the recorder does not stay on stage for the
    // tests that follow.
    director->reset();
}

}  // namespace
