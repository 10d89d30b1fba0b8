// A lost surface: the context goes, every GL name with it. After the restore sequence the host
// runs (state cache, shaders, primitives, textures) the same frame must come out again, with
// textures from files and textures made in memory alike.
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/LogCapture.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

namespace {

using namespace rendertest;
using eng::RefPtr;
using eng::Texture2D;
using testsupport::pixelAt;
using testsupport::Rgba;

class SurfaceLossTest : public testsupport::GLTest {
  protected:
    void TearDown() override {
        eng::TextureCache::getInstance().removeAllTextures();
        eng::AutoreleasePool::current().drain();
    }

    static void restoreAfterLoss() {
        eng::Renderer::getInstance().backend().forgetState();
        eng::ShaderCache::getInstance().reloadDefaultShaders();
        eng::DrawPrimitives::init();
        eng::TextureCache::getInstance().reloadAllTextures();
    }

    // Four textures side by side in the bottom half, an outlined square in the top half.
    void drawScene(Texture2D* file, Texture2D* memory, Texture2D* rendered, Texture2D* redrawn,
                   eng::GLProgram* held) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        useWindowProjection(kWidth, kHeight);
        eng::Renderer& renderer = eng::Renderer::getInstance();
        const eng::BlendFunc blend = eng::BlendFunc::alphaPremultiplied();
        const auto q0 = quad(0, 0, 16, 32);
        renderer.drawQuads(file, nullptr, blend, &q0, 1);
        const auto q1 = quad(16, 0, 16, 32);
        renderer.drawQuads(memory, held, blend, &q1, 1);
        // The render texture's rows start at the bottom: t runs upwards.
        auto q2 = quad(32, 0, 16, 32);
        std::swap(q2.bl.v, q2.tl.v);
        std::swap(q2.br.v, q2.tr.v);
        renderer.drawQuads(rendered, nullptr, blend, &q2, 1);
        const auto q3 = quad(48, 0, 16, 32);
        renderer.drawQuads(redrawn, nullptr, blend, &q3, 1);
        eng::DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
        eng::DrawPrimitives::drawRect({8.5f, 40.5f}, {55.5f, 59.5f});
    }
};

TEST_F(SurfaceLossTest, TheSameFrameAfterANewContext) {
    // From a file: rgb8.png is 4 × 2, columns red, green, blue, (10, 20, 30).
    Texture2D* file = eng::TextureCache::getInstance().addImage(testsupport::fixturePath("images/rgb8.png"));
    ASSERT_NE(file, nullptr);
    file->setAliasTexParameters();
    // From memory (as a decoded embedded picture is): 1 × 2, yellow over magenta.
    const uint8_t two[] = {255, 255, 0, 255, 255, 0, 255, 255};
    eng::Image image;
    ASSERT_TRUE(image.initWithRawData(two, sizeof two, 1, 2, false));
    Texture2D* memory = eng::TextureCache::getInstance().addImage(image, "embedded:two");
    ASSERT_NE(memory, nullptr);
    memory->setAliasTexParameters();
    // Rendered: a render texture, cyan with a white bottom half.
    RefPtr<eng::RenderTexture> rt = eng::RenderTexture::create(8, 8);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 1, 1, 1);
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    RefPtr<Texture2D> white =
        Texture2D::createWithData(whitePixel, Texture2D::PixelFormat::RGBA8888, 1, 1, {1, 1});
    const auto half = quad(0, 0, 8, 4);
    eng::Renderer::getInstance().drawQuads(white, nullptr, eng::BlendFunc::disable(), &half, 1);
    rt->end();
    rt->getTexture()->setAliasTexParameters();
    // Redrawn by its owner: a texture that comes back through its recreate function.
    const uint8_t orange[4] = {255, 128, 0, 255};
    RefPtr<Texture2D> redrawn =
        Texture2D::createWithData(orange, Texture2D::PixelFormat::RGBA8888, 1, 1, {1, 1});
    int redraws = 0;
    redrawn->setRecreateFunction([&redraws, orange](Texture2D* texture) {
        ++redraws;
        texture->updateWithData(orange);
    });
    // A program held by a node through a purge.
    RefPtr<eng::GLProgram> held =
        eng::ShaderCache::getInstance().getProgram(eng::GLProgram::kPositionTextureColor);
    eng::ShaderCache::getInstance().purge();

    drawScene(file, memory, rt->getTexture(), redrawn, held);
    const auto before = frame(view_);
    const int top = kHeight - 1;
    // Probes from the pictures' numbers: each quad is 16 × 32, rows from the bottom of the frame.
    EXPECT_EQ(pixelAt(before, kWidth, 2, top - 24), (Rgba{255, 0, 0, 255}));      // file, column 0
    EXPECT_EQ(pixelAt(before, kWidth, 13, top - 8), (Rgba{10, 20, 30, 255}));     // file, column 3
    EXPECT_EQ(pixelAt(before, kWidth, 20, top - 24), (Rgba{255, 255, 0, 255}));   // memory, top row
    EXPECT_EQ(pixelAt(before, kWidth, 20, top - 8), (Rgba{255, 0, 255, 255}));    // memory, bottom row
    EXPECT_EQ(pixelAt(before, kWidth, 40, top - 24), (Rgba{0, 255, 255, 255}));   // rendered, top half
    EXPECT_EQ(pixelAt(before, kWidth, 40, top - 8), (Rgba{255, 255, 255, 255}));  // rendered, bottom half
    EXPECT_EQ(pixelAt(before, kWidth, 56, top - 16), (Rgba{255, 128, 0, 255}));   // redrawn
    EXPECT_EQ(pixelAt(before, kWidth, 8, top - 50), (Rgba{255, 255, 255, 255}));  // the outline's left edge
    EXPECT_EQ(pixelAt(before, kWidth, 30, top - 50), (Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(testsupport::matchesReference(before, kWidth, kHeight, "surface_loss.png"));

    const GLuint oldFileName = file->getName();
    const unsigned long long generation = eng::Renderer::getInstance().getContextGeneration();
    ASSERT_TRUE(view_->recreateContext());
    EXPECT_FALSE(glIsTexture(oldFileName));
    restoreAfterLoss();
    EXPECT_GT(eng::Renderer::getInstance().getContextGeneration(), generation);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(glIsTexture(file->getName()));
    EXPECT_TRUE(glIsProgram(held->getProgram()));

    drawScene(file, memory, rt->getTexture(), redrawn, held);
    const auto after = frame(view_);
    EXPECT_EQ(after, before);

    // The render texture draws again after the loss, into its new texture.
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(rt->readPixels(pixels));
    EXPECT_EQ(pixelAt(pixels, 8, 4, 4), (Rgba{255, 0, 0, 255}));
}

TEST_F(SurfaceLossTest, ATextureWhoseFileVanishedComesBackEmptyWithALogLine) {
    const uint8_t pixel[4] = {9, 9, 9, 255};
    RefPtr<Texture2D> texture =
        Texture2D::createWithData(pixel, Texture2D::PixelFormat::RGBA8888, 1, 1, {1, 1});
    texture->setSourceFile(testsupport::outputPath("vanished.png"));
    ASSERT_TRUE(view_->recreateContext());
    testsupport::LogCapture log;
    restoreAfterLoss();
    EXPECT_TRUE(log.contains("cannot reload"));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_TRUE(glIsTexture(texture->getName()));
}

}  // namespace
