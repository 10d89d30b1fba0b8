#include "engine/render/DrawPrimitives.h"

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

namespace {

using namespace rendertest;
namespace dp = eng::DrawPrimitives;
using testsupport::pixelAt;

class DrawPrimitivesTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        useWindowProjection(kWidth, kHeight);
        dp::init();
        eng::Renderer::getInstance().resetDrawCallCount();
    }
};

// The frame's rows run from the top: GL point (x, y) is pixel (x, kHeight - 1 - y).
TEST_F(DrawPrimitivesTest, ShapesInOneUniformColourEach) {
    // A filled red square 4..20 × 4..20.
    dp::drawSolidRect({4, 4}, {20, 20}, eng::Color4F(1, 0, 0, 1));
    // A green filled triangle with its corner at the top right.
    const eng::Vec2 triangle[] = {{40, 40}, {60, 40}, {60, 60}};
    dp::drawSolidPoly(triangle, 3, eng::Color4F(0, 1, 0, 1));
    // A 3 px wide white horizontal line at y = 30 from x = 2 to 62.
    dp::setDrawColor4B(255, 255, 255, 255);
    dp::setLineWidth(3);
    dp::drawLine({2, 30.5f}, {62, 30.5f});
    dp::setLineWidth(1);
    // A blue outline of the square 30..50 × 4..20 (only the border).
    dp::setDrawColor4F(0, 0, 1, 1);
    dp::drawRect({30.5f, 4.5f}, {50.5f, 20.5f});
    // A yellow 4 px point at (10, 50).
    dp::setDrawColor4F(1, 1, 0, 1);
    dp::setPointSize(4);
    dp::drawPoint({10, 50});
    dp::setPointSize(1);
    // Half-transparent magenta over the red square's right half: blended, premultiplied.
    dp::drawSolidRect({12, 4}, {20, 20}, eng::Color4F(1, 0, 1, 0.5f));
    const auto pixels = frame(view_);

    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 6u);
    const int top = kHeight - 1;
    EXPECT_EQ(pixelAt(pixels, kWidth, 6, top - 6), (testsupport::Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::near(pixelAt(pixels, kWidth, 16, top - 10), {255, 0, 128, 255}, 2));
    EXPECT_EQ(pixelAt(pixels, kWidth, 58, top - 44), (testsupport::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, kWidth, 42, top - 56),
              (testsupport::Rgba{0, 0, 0, 255}));  // above the diagonal
    for (int y : {29, 30, 31})
        EXPECT_EQ(pixelAt(pixels, kWidth, 32, top - y), (testsupport::Rgba{255, 255, 255, 255})) << y;
    EXPECT_EQ(pixelAt(pixels, kWidth, 32, top - 33), (testsupport::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, kWidth, 30, top - 12), (testsupport::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(pixels, kWidth, 40, top - 12),
              (testsupport::Rgba{0, 0, 0, 255}));  // inside the outline
    EXPECT_EQ(pixelAt(pixels, kWidth, 10, top - 50), (testsupport::Rgba{255, 255, 0, 255}));
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "draw_primitives.png"));
}

TEST_F(DrawPrimitivesTest, CirclesAndCurvesStayOnTheirPath) {
    dp::setDrawColor4F(1, 1, 1, 1);
    dp::drawSolidCircle({32, 32}, 10, 32, eng::Color4F(0, 0, 1, 1));
    dp::drawCircle({32, 32}, 20, 0, 48, false);
    dp::drawQuadBezier({0, 0}, {32, 64}, {63, 0}, 16);
    const auto pixels = frame(view_);
    const int top = kHeight - 1;
    EXPECT_EQ(pixelAt(pixels, kWidth, 32, top - 26), (testsupport::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(pixels, kWidth, 32, top - 46), (testsupport::Rgba{0, 0, 0, 255}));
    // The circle of radius 20 passes through (52, 32) and (32, 12), a 1 px line on either side of the edge.
    auto lit = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (pixelAt(pixels, kWidth, x, top - y)[0] == 255) return true;
        return false;
    };
    EXPECT_TRUE(lit(51, 52, 31, 32));
    EXPECT_TRUE(lit(31, 32, 11, 12));
    EXPECT_FALSE(lit(44, 48, 31, 32));
    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 3u);
}

TEST_F(DrawPrimitivesTest, NothingToDrawIsNoDrawCall) {
    dp::drawPoly(nullptr, 0, true);
    const eng::Vec2 two[] = {{0, 0}, {1, 1}};
    dp::drawSolidPoly(two, 2, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 0u);
}

}  // namespace
