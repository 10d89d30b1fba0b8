#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::Rgba;

constexpr int kSize = 64;

struct DirectorRenderTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = nullptr;
    void SetUp() override {
        view = testsupport::ensureHeadlessGL(kSize, kSize);
        ASSERT_NE(view, nullptr) << "headless EGL is not available";
        director->reset();
        director->setOpenGLView(view);
    }
    void TearDown() override {
        director->reset();
        director->setOpenGLView(nullptr);
    }
};

// The wallpaper export begins a render texture, runs one main-loop step and ends it: the
// frame must land in the texture, and the window must not be touched.
TEST_F(DirectorRenderTest, MainLoopStepDrawsIntoARenderTextureAlreadyBegun) {
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* square = eng::LayerColor::create(eng::Color4B{255, 0, 0, 255}, 16, 16);
    square->setPosition(eng::Vec2{8, 40});
    scene->addChild(square);
    director->runWithScene(scene);

    // The window shows green until the director draws into it.
    view->bindDefaultFramebuffer();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    director->setGLDefaultValues();

    eng::RenderTexture* target = eng::RenderTexture::create(kSize, kSize);
    ASSERT_NE(target, nullptr);
    target->retain();
    target->beginWithClear(0, 0, 1, 1);
    director->mainLoop();
    EXPECT_TRUE(eng::Renderer::getInstance().isRenderTargetActive());
    target->end();

    std::vector<uint8_t> texture;
    ASSERT_TRUE(target->readPixels(texture));
    // Rows from the top: the square covers x 8..24 and, from the top, rows 8..24.
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(texture, kSize, 16, 16), Rgba{255, 0, 0, 255}, 0));
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(texture, kSize, 40, 40), Rgba{0, 0, 255, 255}, 0));

    std::vector<uint8_t> window;
    ASSERT_TRUE(view->readPixels(window));
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(window, kSize, 16, 16), Rgba{0, 255, 0, 255}, 0));

    // With the texture ended, the next step draws the window again, cleared to black.
    director->stepFrame(1.0f / 30);
    ASSERT_TRUE(view->readPixels(window));
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(window, kSize, 16, 16), Rgba{255, 0, 0, 255}, 0));
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(window, kSize, 40, 40), Rgba{0, 0, 0, 255}, 0));
    target->release();
}

TEST_F(DirectorRenderTest, SizesComeFromTheViewAndItsDesignResolution) {
    EXPECT_EQ(director->getWinSize(), (eng::Size{kSize, kSize}));
    view->setDesignResolutionSize(32, 16, eng::ResolutionPolicy::ExactFit);
    EXPECT_EQ(director->getWinSize(), (eng::Size{32, 16}));
    EXPECT_EQ(director->getWinSizeInPixels(), (eng::Size{kSize, kSize}));
    EXPECT_EQ(director->getVisibleSize(), (eng::Size{32, 16}));
    // The top-left pixel of the view is the top-left design point.
    eng::Vec2 gl = director->convertToGL(eng::Vec2{0, 0});
    EXPECT_NEAR(gl.x, 0, 1e-4);
    EXPECT_NEAR(gl.y, 16, 1e-4);
    view->setDesignResolutionSize(kSize, kSize, eng::ResolutionPolicy::ExactFit);
}

}  // namespace
