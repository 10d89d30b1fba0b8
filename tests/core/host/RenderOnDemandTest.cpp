// Frames on demand with the lock screen that shows only the clock and the date over a still
// picture: it rests between the clock's minutes, reports the next minute as the next change,
// and draws again for a task, a touch, the minute itself and every wallpaper texture render.
#include "TaskQueueFixture.h"
#include "core/host/detail/TextureExport.h"
#include "core/scene/COrinSence.h"
#include "core/widgets/QMNewClock.h"
#include "engine/TimeOfDay.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kClockOnly = 1;

class RenderOnDemandTest : public TaskQueueFixture {
  protected:
    void SetUp() override {
        TaskQueueFixture::SetUp();
        ASSERT_NE(hostView(), nullptr);
        int64_t pinned = 0;
        std::string why;
        ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-12-23T10:00:50", pinned, why)) << why;
        eng::TimeOfDay::setFixed(pinned);

        const std::string root = testsupport::fixturePath("host/theme");
        eng::Scene* scene = eng::Scene::create();
        COrinSence* layer = COrinSence::buildThemeLayer(root + "/lwp.xml", root,
                                                        COrinSence::kSceneTypeLockScreen, kClockOnly);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        for (eng::Node* child : layer->getChildren()) {
            if (auto* found = dynamic_cast<QMNewClock*>(child)) clock = found;
        }
        ASSERT_NE(clock, nullptr);
        director()->replaceScene(scene);
        director()->startAnimation();
    }
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        TaskQueueFixture::TearDown();
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    bool step() { return director()->stepFrameOnDemand(kFrame); }
    // Steps until the scene rests; false when it does not within a second.
    bool settle() {
        for (int i = 0; i < 30; ++i) {
            if (!step()) return true;
        }
        return false;
    }
    std::string shown() const { return clock->getAtlas() ? clock->getAtlas()->getString() : ""; }

    QMNewClock* clock = nullptr;
};

TEST_F(RenderOnDemandTest, TheClockOnlyLockScreenRestsUntilTheMinuteTurns) {
    ASSERT_TRUE(step()) << "the first frame of a new scene draws";
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown(), "10:00");

    // The clock polls every 3 s; the first poll at or after 10:01:00 shows the new minute.
    const double toMinute = eng::TimeOfDay::secondsToNextMinute();
    const double due = director()->nextFrameDelay();
    EXPECT_GE(due, toMinute - 1e-3);
    EXPECT_LT(due, toMinute + QMNewClock::kRefreshSeconds);
    EXPECT_EQ(RendererHost::nextFrameDelayMillis(), static_cast<int64_t>(std::floor(due * 1000)));

    // Every frame before then is left undrawn though the clock's and the date's timers run.
    const int idleFrames = static_cast<int>(std::floor(due / kFrame + 1e-3));
    int drawn = 0;
    for (int i = 0; i + 1 < idleFrames; ++i) drawn += step() ? 1 : 0;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(shown(), "10:00");
    // The poll that finds the new minute draws.
    bool minuteDrawn = false;
    for (int i = 0; i < 3 && !minuteDrawn; ++i) minuteDrawn = step();
    EXPECT_TRUE(minuteDrawn);
    EXPECT_EQ(shown(), "10:01");
    ASSERT_TRUE(settle());
    // From here, the whole next minute.
    EXPECT_GT(director()->nextFrameDelay(), 60 - 2 * QMNewClock::kRefreshSeconds);
}

TEST_F(RenderOnDemandTest, AQueuedTaskDrawsItsFrameAndTheOneAfter) {
    step();
    ASSERT_TRUE(settle());
    manager()->addTask(command("BatteryChange", {"57", "true"}));
    EXPECT_EQ(director()->nextFrameDelay(), 0);
    EXPECT_TRUE(step());
    EXPECT_EQ(manager()->pendingTaskCount(), 0u);
    EXPECT_TRUE(step());
    EXPECT_FALSE(step());
    EXPECT_EQ(calls.size(), 2u) << "the task ran once, with its two callbacks";
}

TEST_F(RenderOnDemandTest, TouchesFromTheHostDrawUntilTheFingerLifts) {
    step();
    ASSERT_TRUE(settle());
    RendererHost::touchesBegin(0, 540, 1500);
    EXPECT_EQ(RendererHost::nextFrameDelayMillis(), 0);
    EXPECT_TRUE(step());
    RendererHost::touchesMove({0}, {560}, {1480});
    EXPECT_TRUE(step());
    RendererHost::touchesEnd(0, 560, 1480);
    EXPECT_TRUE(step());
    EXPECT_FALSE(step());
}

TEST_F(RenderOnDemandTest, TheWallpaperTextureRenderAlwaysDraws) {
    step();
    ASSERT_TRUE(settle());
    for (int i = 0; i < 3; ++i) {
        const unsigned long long frames = director()->getTotalFrames();
        TextureExport::renderToTexture();
        EXPECT_EQ(director()->getTotalFrames(), frames + 1);
        EXPECT_TRUE(director()->wasLastFrameDrawn());
        EXPECT_GT(eng::Renderer::getInstance().drawCallCount(), 0u);
    }
    TextureExport::destroyImage();
}

TEST_F(RenderOnDemandTest, APausedLoopDrawsNothingAndHasNothingDue) {
    step();
    director()->stopAnimation();
    EXPECT_FALSE(RendererHost::renderIfNeeded());
    EXPECT_EQ(RendererHost::nextFrameDelayMillis(), RendererHost::kIdleMillisMax);
    director()->startAnimation();
    // Back from the background, the picture is drawn again.
    EXPECT_EQ(RendererHost::nextFrameDelayMillis(), 0);
    EXPECT_TRUE(RendererHost::renderIfNeeded());
}

}  // namespace
