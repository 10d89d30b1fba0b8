// A theme's scene builds, runs and counts its draws with the null back end and a view without a
// context: logic that is not about pixels needs no EGL.
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrameTime = 1.0f / 30;
constexpr int kFrames = 45;

class NullBackendScene : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        eng::Renderer::getInstance().setBackend(&null_);
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        view_ = eng::GLView::createWithoutContext(kWidth, kHeight);
        ASSERT_NE(view_, nullptr);
        director->setOpenGLView(view_);
        CInfoManager::release();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        eng::Renderer::getInstance().setBackend(nullptr);
    }
    // The draw calls of each of the frames of the default theme, built anew.
    static std::vector<unsigned> drawCallsOfTheDefaultTheme() {
        std::vector<unsigned> draws;
        if (!runTheme(testsupport::fixturePath("scene/default"))) return draws;
        eng::Director* director = eng::Director::getInstance();
        eng::Renderer& renderer = eng::Renderer::getInstance();
        for (int frame = 0; frame < kFrames; ++frame) {
            renderer.resetDrawCallCount();
            director->stepFrame(frame == 0 ? 0.0f : kFrameTime);
            renderer.flush();
            draws.push_back(renderer.drawCallCount());
        }
        return draws;
    }

    eng::NullRenderBackend null_;
};

TEST_F(NullBackendScene, TheDefaultThemeRunsWithoutAContextAndDrawsAsOnTheDevice) {
    ASSERT_FALSE(eng::GLView::hasCurrentContext());
    const std::vector<unsigned> counted = drawCallsOfTheDefaultTheme();
    ASSERT_EQ(counted.size(), std::size_t(kFrames));
    // Every frame draws the background, the dial and the sky's parts.
    for (unsigned draws : counted) EXPECT_GT(draws, 0u);
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(view_->readPixels(rgba));
    EXPECT_FALSE(eng::GLView::hasCurrentContext());

    // The same frames on the GL back end make the same draw calls.
    eng::Renderer::getInstance().setBackend(nullptr);
    useScreen(kWidth, kHeight);
    EXPECT_EQ(drawCallsOfTheDefaultTheme(), counted);
}

}  // namespace
