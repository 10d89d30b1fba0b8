/*
 * Draws solid rectangles and scenes into off-screen targets and checks the pixels that come back,
 * directly, through saved files or through the window. Drawing counts y upwards from the bottom,
 * while the pixel buffers start with the top row, so a point at height y is looked up in row
 * height − 1 − y. Drawing goes to a target between its begin and end, and the end puts back
 * whatever was bound before. Several tests therefore also look at the window, to see that nothing
 * leaked into it.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/LogCapture.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace rendertest;
using eng::RefPtr;
using eng::RenderTexture;
using testsupport::pixelAt;
using testsupport::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

class RenderTextureTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        // Lets the window tests place things in pixels; a render texture brings its own projection
        // when it begins.
        useWindowProjection(kWidth, kHeight);
        // One white texel leaves a quad's vertex colour unchanged, so fill can paint any colour
        // with this single texture.
        const uint8_t white[4] = {255, 255, 255, 255};
        white_ = eng::Texture2D::createWithData(white, eng::Texture2D::PixelFormat::RGBA8888, 1, 1,
                                                eng::Size(1, 1));
    }
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
    // A solid rectangle in the current target's coordinates.
    void fill(float x, float y, float w, float h, eng::Color4B color) {
        // The blend is for premultiplied colour, so callers must already have scaled the channels
        // by alpha: half-transparent green is passed as (0, 128, 0, 128), not (0, 255, 0, 128).
        const auto q = quad(x, y, w, h, color);
        eng::Renderer::getInstance().drawQuads(white_, nullptr, eng::BlendFunc::alphaPremultiplied(), &q, 1);
    }
    RefPtr<eng::Texture2D> white_;
};

TEST_F(RenderTextureTest, DrawsInTargetPixelsAndReadsBackTopRowFirst) {
    RefPtr<RenderTexture> rt = RenderTexture::create(32, 16);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 32);
    rt->beginWithClear(0, 0, 1, 1);
    EXPECT_TRUE(eng::Renderer::getInstance().isRenderTargetActive());
    // (0, 0)–(8, 4): the bottom-left corner of the picture.
    fill(0, 0, 8, 4, {255, 0, 0, 255});
    rt->end();
    EXPECT_FALSE(eng::Renderer::getInstance().isRenderTargetActive());

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(rt->readPixels(pixels));
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
    // The rectangle is 4 high at the bottom of 16 rows, so it fills rows 12 to 15 and columns 0 to
    // 7. Column 7 of row 12 is its far corner; column 8 and row 11 are the first pixels outside
    // it, which catches a picture that is upside down or off by one.
    EXPECT_EQ(pixelAt(pixels, 32, 0, 15), kRed);
    EXPECT_EQ(pixelAt(pixels, 32, 7, 12), kRed);
    EXPECT_EQ(pixelAt(pixels, 32, 8, 15), kBlue);
    EXPECT_EQ(pixelAt(pixels, 32, 0, 11), kBlue);
    EXPECT_EQ(pixelAt(pixels, 32, 31, 0), kBlue);

    // The window frame was left alone.
    const auto window = frame(view_);
    EXPECT_EQ(pixelAt(window, kWidth, 0, kHeight - 1), kClear);
}

TEST_F(RenderTextureTest, BeginsNestAndEachEndRestoresTheTargetBelow) {
    GLint windowFramebuffer = 0, windowViewport[4] = {};
    // The framebuffer and viewport are recorded rather than assumed, so the check after the last
    // end does not depend on which framebuffer the view uses.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);
    glGetIntegerv(GL_VIEWPORT, windowViewport);

    RefPtr<RenderTexture> outer = RenderTexture::create(16, 16);
    RefPtr<RenderTexture> inner = RenderTexture::create(8, 8);
    ASSERT_TRUE(outer && inner);
    outer->beginWithClear(0, 0, 0, 0);
    fill(0, 0, 4, 4, {255, 0, 0, 255});
    inner->beginWithClear(0, 0, 1, 1);
    fill(4, 4, 4, 4, {0, 255, 0, 255});
    inner->end();
    // Back in the outer target with its own 16 × 16 projection.
    fill(12, 12, 4, 4, {255, 0, 0, 255});
    outer->end();

    GLint framebuffer = -1, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(framebuffer, windowFramebuffer);
    EXPECT_EQ(viewport[2], windowViewport[2]);
    EXPECT_EQ(viewport[3], windowViewport[3]);

    std::vector<uint8_t> o, i;
    ASSERT_TRUE(outer->readPixels(o));
    ASSERT_TRUE(inner->readPixels(i));
    EXPECT_EQ(pixelAt(o, 16, 1, 14), kRed);
    EXPECT_EQ(pixelAt(o, 16, 14, 1), kRed);
    // Height 6 in the outer target is row 16 − 1 − 6 = 9. The inner fill covered 4 to 8 on both
    // axes, so this pixel would be green had it gone to the wrong target.
    EXPECT_EQ(pixelAt(o, 16, 6, 9), kClear);  // the inner green never reached the outer one
    EXPECT_EQ(pixelAt(i, 8, 5, 2), kGreen);
    EXPECT_EQ(pixelAt(i, 8, 1, 6), kBlue);
}

TEST_F(RenderTextureTest, SavesPngAndJpegByExtension) {
    const std::filesystem::path dir = testsupport::outputPath("render-texture-save");
    // Files left by an earlier run would upset the count of three at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RefPtr<RenderTexture> rt = RenderTexture::create(24, 12);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    fill(0, 6, 12, 6, {255, 0, 0, 255});   // top-left quarter
    fill(12, 6, 12, 6, {0, 0, 255, 255});  // top-right quarter
    // Half-transparent green in the bottom-right quarter: premultiplied (0, 128, 0, 128).
    fill(12, 0, 12, 6, {0, 128, 0, 128});
    rt->end();

    struct Case {
        const char* name;
        bool lossy;
    };
    // The upper-case extension must choose JPEG just as the lower-case one does.
    for (const Case& c : {Case{"shot.png", false}, Case{"shot.JPG", true}, Case{"shot.jpeg", true}}) {
        const std::string path = (dir / c.name).string();
        ASSERT_TRUE(rt->saveToFile(path)) << c.name;
        eng::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << c.name;
        EXPECT_EQ(image.getFileType(), c.lossy ? eng::Image::Format::JPEG : eng::Image::Format::PNG);
        ASSERT_EQ(image.getWidth(), 24);
        ASSERT_EQ(image.getHeight(), 12);
        const int tolerance = c.lossy ? 12 : 1;
        auto at = [&](int x, int y) {
            // Four bytes a pixel and 24 pixels a row: (20, 9) starts at byte (9 × 24 + 20) × 4 =
            // 944.
            const uint8_t* p = image.getData() + (std::size_t(y) * 24 + x) * 4;
            return Rgba{p[0], p[1], p[2], p[3]};
        };
        EXPECT_TRUE(testsupport::near(at(3, 2), kRed, tolerance)) << c.name;
        EXPECT_TRUE(testsupport::near(at(20, 2), kBlue, tolerance)) << c.name;
        // PNG keeps the alpha; JPEG shows the picture over black, which premultiplied colour is.
        const Rgba halfGreen = c.lossy ? Rgba{0, 128, 0, 255} : Rgba{0, 128, 0, 128};
        EXPECT_TRUE(testsupport::near(at(20, 9), halfGreen, tolerance)) << c.name;
        // The bottom-left quarter was never filled: it stays transparent in the PNG and becomes
        // opaque black in the JPEG.
        EXPECT_TRUE(testsupport::near(at(3, 9), c.lossy ? Rgba{0, 0, 0, 255} : kClear, tolerance)) << c.name;
    }
    testsupport::LogCapture log;
    // An extension with no writer must fail without leaving a file behind, so the directory still
    // holds just the three pictures saved above.
    EXPECT_FALSE(rt->saveToFile((dir / "shot.gif").string()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              3);
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUpright) {
    RefPtr<RenderTexture> rt = RenderTexture::create(16, 16);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 1, 1);
    fill(0, 8, 16, 8, {255, 0, 0, 255});  // top half red
    rt->end();
    eng::Sprite* sprite = rt->getSprite();
    ASSERT_NE(sprite, nullptr);
    // GL keeps the bottom row of a drawn texture first, while pictures loaded from files start at
    // the top, so the sprite has to flip to show this one upright.
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_EQ(sprite->getTexture(), rt->getTexture());

    // The node at (20, 20) shows its picture centred there: 12..28 on both axes.
    rt->setPosition(20, 20);
    rt->visit();
    const auto window = frame(view_);
    // Height 26 lies in the upper half of 12..28 and must be red, height 14 in the lower half and
    // must be blue. An unflipped sprite would swap them; column 30 is past the right edge.
    EXPECT_EQ(pixelAt(window, kWidth, 20, kHeight - 1 - 26), kRed);
    EXPECT_EQ(pixelAt(window, kWidth, 20, kHeight - 1 - 14), kBlue);
    EXPECT_EQ(pixelAt(window, kWidth, 30, kHeight - 1 - 20), kClear);
    // A render texture that is being drawn into does not draw itself.
    rt->begin();
    // Sampling a texture while it is attached to the bound framebuffer has undefined results in
    // GL.
    rt->visit();
    rt->end();
}

TEST_F(RenderTextureTest, ADirectorStepDrawsIntoABegunRenderTexture) {
    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(view_);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 255, 0, 255), 10, 10));
    director->runWithScene(scene);
    director->stepFrame(1.0f / 30);  // the scene enters
    // The step above already drew the green layer into the window. Wiping it makes the last window
    // check meaningful: green at (5, 5) could then only come from the second step.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    RefPtr<RenderTexture> rt = RenderTexture::create(kWidth, kHeight);
    ASSERT_TRUE(rt);
    rt->beginWithClear(1, 0, 0, 1);
    director->stepFrame(1.0f / 30);
    rt->end();

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(rt->readPixels(pixels));
    EXPECT_EQ(pixelAt(pixels, kWidth, 5, kHeight - 1 - 5), kGreen);
    // Red beside the 10 × 10 layer shows that the step kept the target's own clear colour instead
    // of clearing the picture again.
    EXPECT_EQ(pixelAt(pixels, kWidth, 20, kHeight - 1 - 5), kRed);
    const auto window = frame(view_);
    EXPECT_EQ(pixelAt(window, kWidth, 5, kHeight - 1 - 5), kClear);
    director->reset();
}

TEST_F(RenderTextureTest, RefusesWhatCannotBeATarget) {
    testsupport::LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, 9000), nullptr);
    EXPECT_EQ(RenderTexture::create(10, 10, eng::Texture2D::PixelFormat::A8), nullptr);
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    // A new render texture starts transparent.
    std::vector<uint8_t> fresh;
    ASSERT_TRUE(rt->readPixels(fresh));
    EXPECT_EQ(fresh, std::vector<uint8_t>(4 * 4 * 4, 0));
    // An end with no begin must only log and leave no target active, since there is nothing below
    // to restore.
    rt->end();
    EXPECT_TRUE(log.contains("end without begin"));
    EXPECT_FALSE(eng::Renderer::getInstance().isRenderTargetActive());
}

}  // namespace
