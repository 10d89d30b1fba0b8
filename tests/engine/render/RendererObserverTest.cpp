// The renderer's observer sees every pass of a frame in order, so a replay of what it saw draws
// what the frame drew: targets with their size, clears, batches (knowing whether they went
// off-screen), and direct draws with their vertices and transform.
#include "engine/render/Renderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rendertest;
using eng::BlendFunc;
using eng::Renderer;

// One line per event, so a test compares the whole sequence at once.
class EventLog : public Renderer::Observer {
  public:
    std::vector<std::string> events;
    std::vector<eng::Texture2D*> textures;
    std::vector<Renderer::DirectDraw> draws;
    // Filled only by directDraw, so an index here matches draws and not events.
    std::vector<eng::Mat4> mvps;
    // Gets one x per flushed batch but every coordinate of a direct draw. An index equals a batch
    // number only in tests that send nothing but quads.
    std::vector<float> firstVertex;

    void quadsFlushed(eng::Texture2D* texture, eng::GLProgram*, BlendFunc, const eng::V3F_C4B_T2F_Quad* quads,
                      std::size_t count) override {
        // Read when the batch is flushed, not when its quads were queued. A batch drawn into a
        // render texture is logged as offscreen only if it is flushed while that target is still
        // active.
        const bool offscreen = Renderer::getInstance().isRenderTargetActive();
        events.push_back(std::string(offscreen ? "offscreen" : "window") + " quads " + std::to_string(count));
        textures.push_back(texture);
        // Needs a batch of at least one quad.
        firstVertex.push_back(quads[0].bl.x);
    }
    void directDraw(const Renderer::DirectDraw& draw, const eng::Mat4& mvp) override {
        events.push_back("draw mode " + std::to_string(draw.mode) + " vertices " +
                         std::to_string(draw.count));
        draws.push_back(draw);
        mvps.push_back(mvp);
        // Copies the coordinates out during the call, so the tests need not read draw.positions
        // later. Two vertices of two floats each add four values.
        for (std::size_t i = 0; i < draw.count * std::size_t(draw.positionSize); ++i)
            firstVertex.push_back(draw.positions[i]);
    }
    void cleared(GLbitfield mask, const eng::Color4F& color) override {
        // The mask is logged as a decimal number and alpha as a whole percentage, cut off rather
        // than rounded: 0.5 gives 50.
        events.push_back("clear " + std::to_string(mask) + " alpha " + std::to_string(int(color.a * 100)));
    }
    void targetPushed(const Renderer::RenderTarget& target) override {
        events.push_back("push " + std::to_string(target.viewport[2]) + "x" +
                         std::to_string(target.viewport[3]));
    }
    void targetPopped() override { events.push_back("pop"); }
};

// Registers a fresh log for each test. The renderer outlives the fixture, so TearDown has to take
// the observer away before log_ is destroyed, or later draws would call into a dead object.
class RendererObserverTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        useWindowProjection(kWidth, kHeight);
        Renderer::getInstance().setObserver(&log_);
    }
    void TearDown() override { Renderer::getInstance().setObserver(nullptr); }
    EventLog log_;
};

TEST_F(RendererObserverTest, ARenderTexturePassAndTheDrawThatShowsItComeInOrder) {
    // Declared first and so destroyed last, after the RefPtrs below have let go of their objects.
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(32, 16);
    ASSERT_TRUE(target);
    const uint8_t white[4] = {255, 255, 255, 255};
    eng::RefPtr<eng::Texture2D> picture =
        eng::Texture2D::createWithData(white, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    Renderer& renderer = Renderer::getInstance();
    // The two quads start at different x, so firstVertex[1] == 10 below shows that the second
    // batch is the one drawn to the window.
    const auto inside = quad(0, 0, 8, 8), shown = quad(10, 10, 32, 16);

    target->beginWithClear(0, 0, 0, 0.5f);
    renderer.drawQuads(picture, nullptr, BlendFunc::alphaPremultiplied(), &inside, 1);
    target->end();
    renderer.drawQuads(target->getTexture(), nullptr, BlendFunc::alphaPremultiplied(), &shown, 1);
    // The window quad is still pending here. Without this flush the log would end at "pop".
    renderer.flush();

    // The offscreen batch comes before "pop" although the test does not flush inside the pass:
    // ending the pass has to send the pending quads first.
    const std::vector<std::string> expected = {"push 32x16",
                                               "clear " + std::to_string(GL_COLOR_BUFFER_BIT) + " alpha 50",
                                               "offscreen quads 1", "pop", "window quads 1"};
    EXPECT_EQ(log_.events, expected);
    // Stops the test on a wrong count, as the lines below index into the vector.
    ASSERT_EQ(log_.textures.size(), 2u);
    EXPECT_EQ(log_.textures[0], picture.get());
    // The window's draw samples the render texture: a replay has to draw that pass first.
    EXPECT_EQ(log_.textures[1], target->getTexture());
    EXPECT_FLOAT_EQ(log_.firstVertex[1], 10);
}

TEST_F(RendererObserverTest, APrimitiveIsOneDirectDrawWithItsVerticesAndTransform) {
    Renderer& renderer = Renderer::getInstance();
    eng::DrawPrimitives::init();
    eng::Mat4 moved;
    moved.m[12] = 5;  // a translation by 5 points in x
    renderer.pushModelView(moved);
    renderer.resetDrawCallCount();
    eng::DrawPrimitives::setDrawColor4F(1, 0, 0, 0.5f);
    eng::DrawPrimitives::drawLine(eng::Vec2(1, 2), eng::Vec2(30, 40));
    renderer.popModelView();

    // The test calls no flush, because a primitive is not held back in the quad batch.
    ASSERT_EQ(log_.draws.size(), 1u);
    EXPECT_EQ(log_.events[0], "draw mode " + std::to_string(GL_LINES) + " vertices 2");
    EXPECT_EQ(renderer.drawCallCount(), 1u);
    const std::vector<float> positions = {1, 2, 30, 40};
    // The observer gets the points as passed to drawLine, without the translation by 5, which is
    // found only in the matrix.
    EXPECT_EQ(log_.firstVertex, positions);
    // Premultiplied, as the shader is given it.
    EXPECT_FLOAT_EQ(log_.draws[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(log_.draws[0].color.a, 0.5f);
    // The model view is already popped, so the product is built again by hand. The bytes are
    // compared, so even a rounding difference would fail.
    const eng::Mat4 expected = renderer.getProjection() * moved;
    EXPECT_EQ(std::memcmp(log_.mvps[0].m, expected.m, sizeof expected.m), 0);
}

// Unlike a primitive, these quads come with no matrix: the transform is applied to the vertices
// before the observer sees them. The left edge at x = 1 moved by 7 arrives as 8.
TEST_F(RendererObserverTest, ParticleLikeDirectQuadsArriveInWorldSpace) {
    const uint8_t white[4] = {255, 255, 255, 255};
    eng::RefPtr<eng::Texture2D> picture =
        eng::Texture2D::createWithData(white, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    eng::Mat4 moved;
    moved.m[12] = 7;
    const auto q = quad(1, 1, 4, 4);
    // Reports the quads to the observer at once, so the event is there without a flush.
    Renderer::getInstance().observeDirectQuads(picture, nullptr, BlendFunc::additive(), &q, 1, moved);
    ASSERT_EQ(log_.events.size(), 1u);
    EXPECT_EQ(log_.events[0], "window quads 1");
    EXPECT_FLOAT_EQ(log_.firstVertex[0], 8);
}

}  // namespace
