/*
 * Checks how queued quads become draw calls and where their pixels land, using a real GL context.
 * Most tests queue quads with drawQuads and then flush, either directly or through frame(), which
 * also reads the window back. Draw calls are counted only after that flush, as pending quads have
 * not been sent yet. The renderer and the caches are singletons shared by the tests, so the
 * fixture sets the projection and the count anew each time. GL's y runs up from the bottom while
 * probe counts rows from the top, hence the kHeight - 1 - y in the checks.
 */
#include "engine/render/Renderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/GLStateCache.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

namespace {

using namespace rendertest;
using eng::BlendFunc;
using eng::Renderer;

class RendererTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        useWindowProjection(kWidth, kHeight);
        Renderer::getInstance().resetDrawCallCount();
    }
    // A 1 × 1 texture of one opaque colour.
    static eng::RefPtr<eng::Texture2D> solid(uint8_t r, uint8_t g, uint8_t b) {
        const uint8_t pixel[4] = {r, g, b, 255};
        eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithData(
            pixel, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
        texture->setAliasTexParameters();
        return texture;
    }
};

// Queues all the quads with the same texture, program and blend, so nothing forces a flush before
// frame().
TEST_F(RendererTest, TwoHundredQuadsOfOneTextureAreOneDrawCall) {
    auto red = solid(255, 0, 0);
    for (int i = 0; i < 200; ++i) {
        // Sixteen quads of 4 points fill a row, then the next row starts above it: quad 17 sits at
        // (4, 4).
        const auto q = quad(float(i % 16) * 4, float(i / 16) * 4, 4, 4);
        Renderer::getInstance().drawQuads(red, nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    }
    const auto pixels = frame(view_);
    EXPECT_EQ(Renderer::getInstance().drawCallCount(), 1u);
    // Quad i covers x in [4 (i mod 16), +4), y in [4 (i div 16), +4) from the bottom: 200 quads fill
    // 12 whole rows of 16 and 8 quads of the 13th.
    EXPECT_EQ(probe(pixels, kWidth, 1, kHeight - 1), (Rgba{255, 0, 0, 255}));
    // Height 49 lies in the 13th row (49 / 4 = 12), which holds only 8 quads and ends at x = 32.
    // So x = 31 is red, while x = 33 in the next check is still empty.
    EXPECT_EQ(probe(pixels, kWidth, 31, kHeight - 1 - 49), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(probe(pixels, kWidth, 33, kHeight - 1 - 49), (Rgba{0, 0, 0, 0}));
    // One row below the top is height 62, above the 52 points the 13 rows reach.
    EXPECT_EQ(probe(pixels, kWidth, 1, 1), (Rgba{0, 0, 0, 0}));
}

TEST_F(RendererTest, ABreakInTextureProgramOrBlendStartsANewDrawCall) {
    auto red = solid(255, 0, 0), green = solid(0, 255, 0);
    const auto q = quad(0, 0, 8, 8);
    Renderer& renderer = Renderer::getInstance();
    // Even quads are green and odd ones red, so every quad differs in texture from the one before
    // and none can join its batch.
    for (int i = 0; i < 200; ++i)
        renderer.drawQuads(i % 2 ? red.get() : green.get(), nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    renderer.flush();
    EXPECT_EQ(renderer.drawCallCount(), 200u);

    renderer.resetDrawCallCount();
    // Runs: 3 same, then a blend change, then a program change, then the first state again.
    eng::GLProgram* colourless = eng::ShaderCache::getInstance().getProgram(eng::GLProgram::kPositionTexture);
    for (int i = 0; i < 3; ++i) renderer.drawQuads(red, nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    renderer.drawQuads(red, nullptr, BlendFunc::additive(), &q, 1);
    // Keeps the additive blend of the line before, so the program alone causes this break.
    renderer.drawQuads(red, colourless, BlendFunc::additive(), &q, 1);
    // Has the same state as the first three quads but may not join them: that would draw it before
    // the two in between. The runs are 3, 1, 1 and 1 quads, so 4 calls.
    renderer.drawQuads(red, nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    renderer.flush();
    EXPECT_EQ(renderer.drawCallCount(), 4u);
}

TEST_F(RendererTest, ModelViewPlacesQuadsAndColourTints) {
    auto white = solid(255, 255, 255);
    Renderer& renderer = Renderer::getInstance();
    // A 10 × 10 quad at the origin moved by (20, 30) and scaled by 2: it covers x 20..40, y 30..50.
    const auto q = quad(0, 0, 10, 10, eng::Color4B(255, 128, 0, 255));
    // The right-hand factor applies first: the corner (10, 10) scales to (20, 20) and then moves
    // to (40, 50). The other order would put it at (60, 80).
    const eng::AffineTransform moved =
        eng::AffineTransform::translation(20, 30) * eng::AffineTransform::scale(2, 2);
    renderer.drawQuads(white, nullptr, BlendFunc::alphaPremultiplied(), &q, 1, moved);
    const auto pixels = frame(view_);
    const int top = kHeight - 1;
    // The first two probes lie just inside opposite corners of the quad, the next two just beyond
    // its right and top edges. White times the vertex colour gives the tint unchanged.
    EXPECT_EQ(probe(pixels, kWidth, 21, top - 31), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(probe(pixels, kWidth, 39, top - 49), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(probe(pixels, kWidth, 41, top - 31), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(probe(pixels, kWidth, 21, top - 51), (Rgba{0, 0, 0, 0}));
}

TEST_F(RendererTest, PremultipliedBlendingOverWhatIsThere) {
    auto blue = solid(0, 0, 255);
    Renderer& renderer = Renderer::getInstance();
    // Clears with GL directly. This is fine because no quads are pending yet, so the red is
    // certain to lie under the blue.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Vertex colour (128, 128, 128, 128) is the premultiplied half opacity a sprite sends.
    const auto q = quad(0, 0, 16, 16, eng::Color4B(128, 128, 128, 128));
    renderer.drawQuads(blue, nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    const auto pixels = frame(view_);
    // Blue times the vertex colour gives (0, 0, 128, 128), and the red keeps 255 - 128 = 127. The
    // tolerance of 2 allows for rounding.
    const Rgba p = probe(pixels, kWidth, 8, kHeight - 8);
    // 0.5 blue + (1 - 0.5) red.
    EXPECT_NEAR(p[0], 127, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 2);
}

// The host's task queue runs after the scene was drawn and before the frame's flush; a cache
// purge there must not free what the pending batch draws with.
TEST_F(RendererTest, APurgeBeforeTheFlushLeavesThePendingBatchIntact) {
    eng::Texture2D* file =
        eng::TextureCache::getInstance().addImage(testsupport::fixturePath("images/rgb8.png"));
    ASSERT_NE(file, nullptr);
    file->setAliasTexParameters();
    // Drops the references the pool still holds. Otherwise they could keep the texture alive
    // through the purge and hide a batch that does not hold its own.
    eng::AutoreleasePool::current().drain();
    const auto q = quad(0, 0, 16, 8);
    Renderer::getInstance().drawQuads(file, nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    // Both purges must come between drawQuads and the flush in frame(), while the batch still
    // needs its texture and program.
    eng::TextureCache::getInstance().removeAllTextures();
    eng::ShaderCache::getInstance().purge();
    const auto pixels = frame(view_);
    EXPECT_EQ(probe(pixels, kWidth, 1, kHeight - 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(probe(pixels, kWidth, 14, kHeight - 1), (Rgba{10, 20, 30, 255}));
}

TEST_F(RendererTest, StacksRestoreWhatWasPushed) {
    Renderer& renderer = Renderer::getInstance();
    const eng::Mat4 window = renderer.getProjection();
    renderer.pushProjection(eng::Mat4::orthographic(0, 10, 0, 10, -1, 1));
    // The first element is 2 / width of the projected area, so 10 units instead of the window's
    // width must change it.
    EXPECT_NE(renderer.getProjection().m[0], window.m[0]);
    renderer.popProjection();
    EXPECT_EQ(renderer.getProjection().m[0], window.m[0]);
    renderer.pushModelView(eng::Mat4::translation(5, 6, 0));
    // Element 12 holds the x translation, as matrices are stored by column. It returns to 0 after
    // the pop because the model view underneath has no translation.
    EXPECT_EQ(renderer.getModelView().m[12], 5);
    renderer.popModelView();
    EXPECT_EQ(renderer.getModelView().m[12], 0);
}

TEST_F(RendererTest, StateCacheSkipsRedundantBindsUntilInvalidated) {
    eng::GLStateCache& cache = eng::GLStateCache::getInstance();
    auto red = solid(255, 0, 0);
    cache.bindTexture2D(red->getName());
    EXPECT_EQ(cache.boundTexture2D(), red->getName());
    // Behind the cache's back: the cache still believes red is bound until invalidated.
    glBindTexture(GL_TEXTURE_2D, 0);
    // The cache skips this call since it already has the name on record, so GL still reports
    // texture 0 below. Code that binds with GL directly therefore has to invalidate the cache
    // afterwards.
    cache.bindTexture2D(red->getName());
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    // Makes the cache forget what it recorded, so the same bind now reaches GL.
    cache.invalidate();
    cache.bindTexture2D(red->getName());
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), red->getName());

    // One and zero just write the source over the target, so the cache turns blending off for this
    // pair. The pair below needs the target's colour and turns it on again.
    cache.blendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    cache.blendFunc(GL_SRC_ALPHA, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // The flags name the full set wanted, not an addition to it: colour is left out and must read
    // as disabled, while texture coordinates must read as enabled.
    cache.enableVertexAttribs(eng::kVertexAttribFlagPosition | eng::kVertexAttribFlagTexCoords);
    GLint enabled = 0;
    glGetVertexAttribiv(eng::kVertexAttribColor, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    glGetVertexAttribiv(eng::kVertexAttribTexCoords, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
}

}  // namespace
