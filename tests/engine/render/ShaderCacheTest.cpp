#include "engine/render/ShaderCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ForwardingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace rendertest;
using eng::GLProgram;
using eng::ShaderCache;

class ShaderCacheTest : public testsupport::GLTest {};

TEST_F(ShaderCacheTest, EveryDefaultProgramBuilds) {
    ShaderCache& cache = ShaderCache::getInstance();
    for (const char* key :
         {GLProgram::kPositionTextureColor, GLProgram::kPositionTexture, GLProgram::kPositionColor,
          GLProgram::kPositionTextureColorAlphaTest, GLProgram::kPositionUColor}) {
        GLProgram* program = cache.getProgram(key);
        ASSERT_NE(program, nullptr) << key;
        EXPECT_NE(program->getProgram(), 0u) << key;
        // Asking again must return the same object and not build a second program.
        EXPECT_EQ(cache.getProgram(key), program) << key;
    }
    // Capturing begins after the programs are built, so the line found below comes from the
    // unknown key.
    testsupport::LogCapture log;
    EXPECT_EQ(cache.getProgram("NoSuchProgram"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchProgram"));
}

TEST_F(ShaderCacheTest, APurgeLeavesHeldProgramsUsable) {
    ShaderCache& cache = ShaderCache::getInstance();
    eng::RefPtr<GLProgram> held = cache.getProgram(GLProgram::kPositionTextureColor);
    ASSERT_TRUE(held);
    cache.purge();
    // The purge drops the cache's reference, but the pool may still hold one. Without the drain,
    // the count below could be above 1 for a reason unrelated to the cache.
    eng::AutoreleasePool::current().drain();
    ASSERT_EQ(held->getReferenceCount(), 1u);

    // The cache builds a new one; the held one still draws.
    EXPECT_NE(cache.getProgram(GLProgram::kPositionTextureColor), held.get());
    useWindowProjection(kWidth, kHeight);
    const uint8_t green[4] = {0, 255, 0, 255};
    eng::RefPtr<eng::Texture2D> texture =
        eng::Texture2D::createWithData(green, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    const auto q = quad(0, 0, 32, 32);
    // Passes the held program explicitly, so the draw doesn't use the one that the cache has just
    // built. With blending disabled, the texture's green arrives unchanged.
    eng::Renderer::getInstance().drawQuads(texture, held, eng::BlendFunc::disable(), &q, 1);
    const auto pixels = frame(view_);
    EXPECT_EQ(probe(pixels, kWidth, 16, kHeight - 16), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(probe(pixels, kWidth, 48, kHeight - 16), (Rgba{0, 0, 0, 0}));
}

TEST_F(ShaderCacheTest, ASpriteKeepsItsProgramThroughAPurge) {
    const uint8_t blue[4] = {0, 0, 255, 255};
    eng::RefPtr<eng::Texture2D> texture =
        eng::Texture2D::createWithData(blue, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::createWithTexture(texture);
    ASSERT_TRUE(sprite);
    // The sprite gets a bare pointer and the test keeps no reference, so the sprite has to retain
    // the program to survive the purge below.
    sprite->setShaderProgram(ShaderCache::getInstance().getProgram(GLProgram::kPositionTexture));
    ShaderCache::getInstance().purge();
    eng::AutoreleasePool::current().drain();
    ASSERT_NE(sprite->getShaderProgram(), nullptr);
    // The one reference left is the sprite's own.
    EXPECT_EQ(sprite->getShaderProgram()->getReferenceCount(), 1u);

    useWindowProjection(kWidth, kHeight);
    sprite->setScale(8);
    sprite->setPosition(10, 10);  // anchored at its centre: 6..14
    // Visiting the sprite issues its draw, and frame() below brings it to the window.
    sprite->visit();
    const auto pixels = frame(view_);
    // The 1 × 1 texture scaled by 8 reaches 4 units either side of its centre at 10, so 10 is
    // covered and 20 on the next line is not.
    EXPECT_EQ(probe(pixels, kWidth, 10, kHeight - 1 - 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(probe(pixels, kWidth, 20, kHeight - 1 - 10), (Rgba{0, 0, 0, 0}));
}

// The program batched quads without one of their own are drawn with.
class BatchProgram : public eng::ForwardingRenderBackend {
  public:
    using ForwardingRenderBackend::ForwardingRenderBackend;
    GLProgram* program = nullptr;
    void drawQuads(const eng::QuadDraw& draw) override {
        program = draw.program;
        ForwardingRenderBackend::drawQuads(draw);
    }
};

// The batch keeps its default programs at hand, but always the ones the cache holds now: after
// a purge, or a program added under a default's name, it draws with the cache's.
TEST_F(ShaderCacheTest, TheBatchDrawsWithTheProgramTheCacheHoldsNow) {
    ShaderCache& cache = ShaderCache::getInstance();
    eng::Renderer& renderer = eng::Renderer::getInstance();
    BatchProgram seen(renderer.backend());
    renderer.setBackend(&seen);
    const uint8_t white[4] = {255, 255, 255, 255};
    eng::RefPtr<eng::Texture2D> texture =
        eng::Texture2D::createWithData(white, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    const auto q = quad(0, 0, 8, 8);
    const auto drawnWith = [&](eng::Texture2D* t) {
        renderer.drawQuads(t, nullptr, eng::BlendFunc::alphaPremultiplied(), &q, 1);
        renderer.flush();
        return seen.program;
    };
    EXPECT_EQ(drawnWith(texture.get()), cache.getProgram(GLProgram::kPositionTextureColor));
    EXPECT_EQ(drawnWith(nullptr), cache.getProgram(GLProgram::kPositionColor));

    eng::RefPtr<GLProgram> before = cache.getProgram(GLProgram::kPositionTextureColor);
    cache.purge();
    GLProgram* rebuilt = drawnWith(texture.get());
    EXPECT_NE(rebuilt, before.get());
    EXPECT_EQ(rebuilt, cache.getProgram(GLProgram::kPositionTextureColor));

    cache.addProgram(before.get(), GLProgram::kPositionTextureColor);
    EXPECT_EQ(drawnWith(texture.get()), before.get());
    renderer.setBackend(nullptr);
}

TEST_F(ShaderCacheTest, BadSourcesFailWithALogLine) {
    testsupport::LogCapture log;
    // A failed compile has to come back as null and must not leave a half-built program with the
    // caller.
    EXPECT_EQ(GLProgram::createWithSources("void main() { syntax error }", "void main() {}"), nullptr);
    EXPECT_TRUE(log.contains("does not compile"));
}

}  // namespace
