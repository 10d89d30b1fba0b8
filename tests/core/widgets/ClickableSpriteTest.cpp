// Clickable sprites answering scripted touches: each mission, click items in turn, links and
// their cycles, and the return to the idle actions after a click action.
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
#include "core/widgets/CQMAnimationNode.h"
#include "core/widgets/CQMSprite.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/TouchScript.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrame.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kWidth = 1080, kHeight = 1920;

std::vector<std::pair<std::string, std::string>>& hostCalls() {
    static std::vector<std::pair<std::string, std::string>> calls;
    return calls;
}

void recordHostCall(const std::string& action, const std::string& argument) {
    hostCalls().emplace_back(action, argument);
}

class ClickableSpriteTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        hostCalls().clear();
        CQMSprite::setHostCallHook(recordHostCall);
        layer_ = general("click");
        layer_->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer_.get());
        eng::Director::getInstance()->runWithScene(scene);
        eng::Director::getInstance()->stepFrame(0);
    }
    void TearDown() override {
        CQMSprite::setHostCallHook(nullptr);
        SceneFixture::TearDown();
    }

    // A tap (down and up) at a point in screen pixels from the top-left.
    static void tap(float x, float y) {
        const std::string line = std::to_string(x / kWidth) + " " + std::to_string(y / kHeight);
        eng::RefPtr<eng::TouchScript> script =
            eng::TouchScript::createWithString("0 down 0 " + line + "\n0 up 0 " + line + "\n");
        ASSERT_NE(script, nullptr);
        script->setViewSize(eng::Size{kWidth, kHeight});
        EXPECT_EQ(script->deliverUntil(0), 2u);
    }
    static CQMSprite* part(const char* name) {
        return dynamic_cast<CQMSprite*>(QMMultiSprite::collection()->objectForKey(name));
    }
    static CQMSprite* decoration(const char* name) {
        return dynamic_cast<CQMSprite*>(COrinSence::getDecorationObjects()->objectForKey(name));
    }

    eng::RefPtr<COrinSence> layer_;
};

// The panel's parts are 50 × 50 with their top-left at (x, y) of their record (scale 1).
constexpr float kRow = 225;  // centre of the button row at "y" 200

TEST_F(ClickableSpriteTest, MissionsShowHideRandomAndGoto) {
    CQMSprite* sun = part("sun");
    CQMSprite* moon = part("moon");
    CQMSprite* star = part("star");
    ASSERT_TRUE(sun && moon && star);
    ASSERT_TRUE(sun->isVisible());
    ASSERT_FALSE(moon->isVisible());

    tap(25, kRow);  // "moon=SHOW,sun=HIDE": both items of one tap
    EXPECT_TRUE(moon->isVisible());
    EXPECT_FALSE(sun->isVisible());
    tap(125, kRow);  // "moon=HIDE,sun=SHOW"
    EXPECT_FALSE(moon->isVisible());
    EXPECT_TRUE(sun->isVisible());

    // "RANDOM" shows one of the star's three cells; twice within one second, the same one.
    tap(225, kRow);
    const eng::Rect first = star->getTextureRect();
    bool isCell = false;
    for (const auto& frame : *star->getFrameList())
        isCell = isCell || static_cast<eng::SpriteFrame*>(frame.get())->getRect() == first;
    EXPECT_TRUE(isCell);
    tap(225, kRow);
    EXPECT_EQ(star->getTextureRect(), first);

    tap(325, kRow);  // "GOTO=settings", every tap
    tap(325, kRow);
    const std::vector<std::pair<std::string, std::string>> expected{{"GOTO", "settings"},
                                                                    {"GOTO", "settings"}};
    EXPECT_EQ(hostCalls(), expected);
}

TEST_F(ClickableSpriteTest, ShortMissionsAndTapsOutsideAreNotClaimed) {
    const std::size_t before = hostCalls().size();
    tap(425, kRow);  // "a=HID": 5 characters, no mission, the part is not touchable
    tap(1000, 100);  // nothing there
    EXPECT_EQ(hostCalls().size(), before);
    // The anchor is taken into account: just outside the 50 × 50 part of the GOTO button.
    tap(351, kRow);
    EXPECT_EQ(hostCalls().size(), before);
    tap(349, kRow);
    EXPECT_EQ(hostCalls().size(), before + 1);
}

TEST_F(ClickableSpriteTest, ClickItemsPlayInTurn) {
    CQMSprite* tapper = decoration("tapper");
    ASSERT_NE(tapper, nullptr);
    ASSERT_EQ(tapper->getClickEventArray()->count(), 3u);
    // Taps 1 to 4 play items 0, 1, 2, 0: the counter names the next one.
    for (int expected : {1, 2, 3, 1}) {
        tap(50, 1010);
        EXPECT_EQ(tapper->getClickCounter(), expected);
    }
}

TEST_F(ClickableSpriteTest, LinkOnlyItemsWaitForALink) {
    CQMSprite* linkonly = decoration("linkonly");
    CQMSprite* linker = decoration("linker");
    ASSERT_TRUE(linkonly && linker);
    tap(590, 1490);
    tap(590, 1490);
    EXPECT_EQ(linkonly->getClickCounter(), 0);
    tap(590, 1010);  // linker's item links linkonly, which plays its link-only item
    EXPECT_EQ(linker->getClickCounter(), 1);
    EXPECT_EQ(linkonly->getClickCounter(), 1);
    tap(590, 1490);  // now its own item 1
    EXPECT_EQ(linkonly->getClickCounter(), 2);
}

TEST_F(ClickableSpriteTest, LinkCyclesEnd) {
    CQMSprite* ping = decoration("ping");
    CQMSprite* pong = decoration("pong");
    ASSERT_TRUE(ping && pong);
    tap(50, 1490);  // ping links pong, pong links ping: the chain stops at ping
    EXPECT_EQ(ping->getClickCounter(), 1);
    EXPECT_EQ(pong->getClickCounter(), 1);
    // From pong the chain ends at pong; both played their one item once more.
    tap(320, 1490);
    EXPECT_EQ(ping->getClickCounter(), 1);
    EXPECT_EQ(pong->getClickCounter(), 1);
}

TEST_F(ClickableSpriteTest, ClickActionsSuspendTheIdleActionsAndGiveThemBack) {
    eng::RefPtr<COrinSence> builder = COrinSence::create();
    const std::string dir = testsupport::fixturePath("scene/sprites/grid") + "/";
    COrinSence::useSearchDirectory(dir);
    ASSERT_TRUE(builder->BuildSpites(dir + "clicks.xml", 0, 0, "k", dir, 1080, 1920));
    auto* sprite = static_cast<CQMSprite*>(builder->getDecorations()->objectAtIndex(0));
    layer_->addChild(sprite);
    eng::Director* director = eng::Director::getInstance();
    director->stepFrame(0);
    eng::Action* idle = sprite->getInitializingFrameAction();
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(sprite->numberOfRunningActions(), 1u);

    // Item 0 ("both", frames 40 + 60 ms, two loops): plays beside the idle animation.
    sprite->doOutsideClickEvent();
    EXPECT_EQ(sprite->numberOfRunningActions(), 2u);
    director->stepFrame(0.1f);
    EXPECT_EQ(sprite->numberOfRunningActions(), 2u);
    director->stepFrame(0.15f);
    // Ended: everything stopped, the idle animation runs again.
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    EXPECT_EQ(sprite->getActionManager()->numberOfRunningActionsInTarget(sprite), 1u);

    // Item 1 stops the running actions first ("stopmodify"): only the click action runs.
    sprite->doOutsideClickEvent();
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    director->stepFrame(0.05f);
    director->stepFrame(0.05f);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    EXPECT_EQ(sprite->getClickCounter(), 2);
    // Back in turn to item 0.
    sprite->doOutsideClickEvent();
    EXPECT_EQ(sprite->getClickCounter(), 1);
}

TEST_F(ClickableSpriteTest, SpritesOfASceneNotOnStageTakeNoTaps) {
    // The scene on stage goes; a new build of the theme is made but never shown.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    eng::Director::getInstance()->stepFrame(0);
    eng::RefPtr<COrinSence> hidden = general("click");
    hidden->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    tap(325, kRow);
    EXPECT_TRUE(hostCalls().empty());
}

// A lock screen pushed over the wallpaper takes the taps; once it is popped the wallpaper's
// sprites answer them again, each registered once however often it comes back.
TEST_F(ClickableSpriteTest, SpritesAnswerTapsAgainWhenTheirSceneIsBackOnStage) {
    eng::Director* director = eng::Director::getInstance();
    const std::size_t delegates = director->getTouchDispatcher()->delegateCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        hostCalls().clear();
        director->pushScene(eng::Scene::create());
        director->stepFrame(0);
        EXPECT_LT(director->getTouchDispatcher()->delegateCount(), delegates);
        tap(325, kRow);
        EXPECT_TRUE(hostCalls().empty());
        director->popScene();
        director->stepFrame(0);
        EXPECT_EQ(director->getTouchDispatcher()->delegateCount(), delegates);
        tap(325, kRow);
        EXPECT_EQ(hostCalls().size(), 1u);
    }
}

TEST_F(ClickableSpriteTest, ASceneReloadLeavesNothingBehind) {
    eng::Director* director = eng::Director::getInstance();
    auto reload = [&] {
        eng::Scene* scene = eng::Scene::create();
        COrinSence* layer = general("click").get();
        layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
        scene->addChild(layer);
        director->replaceScene(scene);
        director->stepFrame(0);
        tap(25, kRow);
        director->replaceScene(eng::Scene::create());
        director->stepFrame(0);
        // What the registries hold until the next build: the process-wide parts and the names.
        QMMultiSprite::collection()->removeAllObjects();
        COrinSence::create();
        director->stepFrame(0);
    };
    reload();  // pictures enter the texture cache
    const std::size_t baseline = eng::Ref::liveObjectCount();
    const std::size_t delegates = director->getTouchDispatcher()->delegateCount();
    reload();
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
    EXPECT_EQ(director->getTouchDispatcher()->delegateCount(), delegates);
}

}  // namespace
