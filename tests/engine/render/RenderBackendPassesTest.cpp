// A back end put in front of the GL one sees every pass of a frame in order, so a replay of what
// it saw draws what the frame drew: where drawing went with its size, clears, batches (knowing
// whether they went off-screen), and meshes and unbatched quads with their vertices and
// transform. The null back end draws nothing yet lets the same drawing run and count.
#include "engine/render/Renderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/ForwardingRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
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

// One line per pass, so a test compares the whole sequence at once.
class EventLog final : public eng::ForwardingRenderBackend {
  public:
    EventLog() : ForwardingRenderBackend(Renderer::getInstance().backend()) {}
    std::vector<std::string> events;
    std::vector<eng::Texture2D*> textures;
    std::vector<eng::MeshDraw> meshes;
    std::vector<eng::Mat4> mvps;
    std::vector<float> firstVertex;

    void drawQuads(const eng::QuadDraw& draw) override {
        ForwardingRenderBackend::drawQuads(draw);
        events.push_back(std::string(offscreen_ ? "offscreen" : "window") + " quads " +
                         std::to_string(draw.count));
        textures.push_back(draw.texture);
        mvps.push_back(draw.mvp);
        firstVertex.push_back(draw.quads[0].bl.x);
    }
    void drawMesh(const eng::MeshDraw& draw) override {
        ForwardingRenderBackend::drawMesh(draw);
        events.push_back("mesh primitive " + std::to_string(unsigned(draw.primitive)) + " vertices " +
                         std::to_string(draw.vertexCount));
        meshes.push_back(draw);
        mvps.push_back(draw.mvp);
        for (std::size_t i = 0; i < draw.vertexCount * 2; ++i) firstVertex.push_back(draw.positions[i]);
    }
    void clear(const eng::Color4F& color, bool depth) override {
        ForwardingRenderBackend::clear(color, depth);
        events.push_back(std::string("clear") + (depth ? " depth" : "") + " alpha " +
                         std::to_string(int(color.a * 100)));
    }
    void bindTarget(const eng::TargetBinding& target) override {
        ForwardingRenderBackend::bindTarget(target);
        offscreen_ = target.texture != nullptr;
        events.push_back(offscreen_ ? "target " + std::to_string(target.viewport[2]) + "x" +
                                          std::to_string(target.viewport[3])
                                    : std::string("window"));
    }

  private:
    bool offscreen_ = false;
};

class RenderBackendPassesTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        useWindowProjection(kWidth, kHeight);
        Renderer::getInstance().setBackend(&log_);
    }
    void TearDown() override { Renderer::getInstance().setBackend(&log_.next()); }
    EventLog log_;
};

eng::Texture2D* whitePixel() {
    const uint8_t white[4] = {255, 255, 255, 255};
    return eng::Texture2D::createWithData(white, eng::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
}

TEST_F(RenderBackendPassesTest, ARenderTexturePassAndTheDrawThatShowsItComeInOrder) {
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(32, 16);
    ASSERT_TRUE(target);
    eng::RefPtr<eng::Texture2D> picture = whitePixel();
    Renderer& renderer = Renderer::getInstance();
    const auto inside = quad(0, 0, 8, 8), shown = quad(10, 10, 32, 16);

    target->beginWithClear(0, 0, 0, 0.5f);
    renderer.drawQuads(picture, nullptr, BlendFunc::alphaPremultiplied(), &inside, 1);
    target->end();
    renderer.drawQuads(target->getTexture(), nullptr, BlendFunc::alphaPremultiplied(), &shown, 1);
    renderer.flush();

    const std::vector<std::string> expected = {"target 32x16", "clear alpha 50", "offscreen quads 1",
                                               "window", "window quads 1"};
    EXPECT_EQ(log_.events, expected);
    ASSERT_EQ(log_.textures.size(), 2u);
    EXPECT_EQ(log_.textures[0], picture.get());
    // The window's draw samples the render texture: a replay has to draw that pass first.
    EXPECT_EQ(log_.textures[1], target->getTexture());
    EXPECT_FLOAT_EQ(log_.firstVertex[1], 10);
}

TEST_F(RenderBackendPassesTest, APrimitiveIsOneMeshWithItsVerticesAndTransform) {
    Renderer& renderer = Renderer::getInstance();
    eng::DrawPrimitives::init();
    eng::Mat4 moved;
    moved.m[12] = 5;  // a translation by 5 points in x
    renderer.pushModelView(moved);
    renderer.resetDrawCallCount();
    eng::DrawPrimitives::setDrawColor4F(1, 0, 0, 0.5f);
    eng::DrawPrimitives::drawLine(eng::Vec2(1, 2), eng::Vec2(30, 40));
    renderer.popModelView();

    ASSERT_EQ(log_.meshes.size(), 1u);
    EXPECT_EQ(log_.events[0],
              "mesh primitive " + std::to_string(unsigned(eng::Primitive::Lines)) + " vertices 2");
    EXPECT_EQ(renderer.drawCallCount(), 1u);
    const std::vector<float> positions = {1, 2, 30, 40};
    EXPECT_EQ(log_.firstVertex, positions);
    // Premultiplied, as the shader is given it.
    EXPECT_FLOAT_EQ(log_.meshes[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(log_.meshes[0].color.a, 0.5f);
    const eng::Mat4 expected = renderer.getProjection() * moved;
    EXPECT_EQ(std::memcmp(log_.mvps[0].m, expected.m, sizeof expected.m), 0);
}

TEST_F(RenderBackendPassesTest, UnbatchedQuadsFollowTheBatchInTheirNodesSpace) {
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::Texture2D> picture = whitePixel();
    Renderer& renderer = Renderer::getInstance();
    const auto batched = quad(0, 0, 2, 2), particle = quad(1, 1, 4, 4);
    renderer.drawQuads(picture, nullptr, BlendFunc::alphaPremultiplied(), &batched, 1);
    eng::Mat4 moved;
    moved.m[12] = 7;
    renderer.pushModelView(moved);
    renderer.drawQuadsUnbatched(picture, nullptr, BlendFunc::additive(), &particle, 1);
    renderer.popModelView();

    const std::vector<std::string> expected = {"window quads 1", "window quads 1"};
    EXPECT_EQ(log_.events, expected);
    EXPECT_FLOAT_EQ(log_.firstVertex[1], 1);
    const eng::Mat4 mvp = renderer.getProjection() * moved;
    EXPECT_EQ(std::memcmp(log_.mvps[1].m, mvp.m, sizeof mvp.m), 0);
}

// Without a context: textures and targets get names, drawing is counted as on a device, and
// reading back fails instead of returning pixels no one drew.
TEST(NullRenderBackend, DrawsNothingButNamesAndCountsAsTheDeviceWould) {
    Renderer& renderer = Renderer::getInstance();
    eng::NullRenderBackend null;
    renderer.setBackend(&null);
    {
        eng::AutoreleasePool pool;
        eng::RefPtr<eng::Texture2D> picture = whitePixel();
        ASSERT_TRUE(picture);
        EXPECT_NE(picture->getName(), 0u);
        eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(8, 8);
        ASSERT_TRUE(target);
        renderer.resetDrawCallCount();
        const auto q = quad(0, 0, 4, 4);
        target->beginWithClear(0, 0, 0, 0);
        renderer.drawQuads(picture, nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
        target->end();
        EXPECT_EQ(renderer.drawCallCount(), 1u);
        std::vector<uint8_t> pixels;
        EXPECT_FALSE(target->readPixels(pixels));
    }
    renderer.setBackend(nullptr);
}

}  // namespace
