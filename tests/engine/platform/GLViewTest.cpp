/*
 * Checks the GL view against a real EGL context: cleared pixels read back, extension lookup, a
 * texture shared with a second context, a recreated context, and the mapping of touches from frame
 * pixels to design points. A headless view from testsupport supplies the current context that the
 * plain gl calls act on. Views built by createWithCurrentContext wrap the context that is current
 * but take their frame size from the arguments.
 */
#include "engine/platform/GLView.h"

#include "tests/support/GLTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using Rgba = std::array<int, 4>;

// Rows are packed without padding, four bytes a pixel, row 0 first: at width 32, pixel (31, 11)
// starts at byte (11 × 32 + 31) × 4 = 1532. Widening to int makes gtest print plain numbers on a
// mismatch.
Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(GLView, HeadlessFrameClearsAndReadsBackTopRowFirst) {
    eng::GLView* view = testsupport::ensureHeadlessGL(32, 16);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHeadless());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Red over the bottom quarter rows (GL y grows upwards).
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so only GL rows 0 to 3 turn red. readPixels hands back the
    // top row first, which puts them at rows 12 to 15 of 16.
    glScissor(0, 0, 32, 4);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(view->readPixels(pixels));
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
    EXPECT_EQ(pixelAt(pixels, 32, 0, 0), (Rgba{0, 0, 255, 255}));
    // Rows 11 and 12 lie on either side of the colour edge, so a picture shifted by one row fails
    // here.
    EXPECT_EQ(pixelAt(pixels, 32, 31, 11), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(pixels, 32, 5, 12), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, 32, 31, 15), (Rgba{255, 0, 0, 255}));
}

TEST(GLView, ExtensionsForTheSharedWallpaperTexture) {
    eng::GLView* view = testsupport::ensureHeadlessGL(16, 16);
    ASSERT_NE(view, nullptr);
    // The EGL names are display extensions while the GL name belongs to the context, so one lookup
    // has to cover both lists.
    for (const char* name : {"EGL_KHR_image_base", "EGL_KHR_gl_texture_2D_image", "GL_OES_EGL_image"})
        EXPECT_TRUE(view->hasExtension(name)) << name;
    EXPECT_FALSE(view->hasExtension("GL_OES_EGL"));  // a prefix of a real name is no match
    EXPECT_FALSE(view->hasExtension(""));
}

// The export path end to end: a texture of this context becomes an EGL image that a second
// context binds to a texture of its own and sees the same pixels.
TEST(GLView, EglImageOfATextureIsVisibleInAnotherContext) {
    eng::GLView* view = testsupport::ensureHeadlessGL(16, 16);
    ASSERT_NE(view, nullptr);
    auto createImage = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
    auto destroyImage = reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
    auto targetTexture = reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(
        eglGetProcAddress("glEGLImageTargetTexture2DOES"));
    ASSERT_TRUE(createImage && destroyImage && targetTexture);

    const uint8_t texel[4 * 4] = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter expects mipmaps; with only level 0 uploaded the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The second context shares no command order with this one, so the upload has to be finished
    // before the other side reads it.
    glFinish();

    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext engineContext = eglGetCurrentContext();
    const EGLint attributes[] = {
        EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_IMAGE_PRESERVED_KHR, EGL_FALSE, EGL_NONE, EGL_NONE};
    EGLImageKHR image =
        createImage(display, engineContext, EGL_GL_TEXTURE_2D_KHR,
                    reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(texture)), attributes);
    ASSERT_NE(image, EGL_NO_IMAGE_KHR) << std::hex << eglGetError();

    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT, EGL_NONE};
    ASSERT_TRUE(eglChooseConfig(display, configAttributes, &config, 1, &count));
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // No share context is given, so texture names do not carry over and the image is the only
    // route for the pixels.
    EGLContext consumer = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    ASSERT_NE(consumer, EGL_NO_CONTEXT);
    // The consumer is bound without a surface and so has no default framebuffer, which is why the
    // read below goes through a framebuffer object.
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, consumer));

    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    targetTexture(GL_TEXTURE_2D, image);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    uint8_t read[4 * 4] = {};
    glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, read);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 16), std::vector<uint8_t>(texel, texel + 16));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);

    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, consumer);
    // Texture names belong to their context, so the view's own one has to be current again before
    // glDeleteTextures frees the texture made at the start.
    ASSERT_TRUE(view->makeCurrent());
    EXPECT_TRUE(destroyImage(display, image));
    glDeleteTextures(1, &texture);
}

TEST(GLView, RecreatedContextStartsAfresh) {
    eng::GLView* view = testsupport::ensureHeadlessGL(8, 8);
    ASSERT_NE(view, nullptr);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ASSERT_TRUE(glIsTexture(texture) || texture != 0);
    // Green is drawn first so that leftover pixels would stand out from the opaque black expected
    // of the new frame.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // The new context may well get the old one's freed handle back, so freshness shows in its
    // objects and pixels, not in the handle.
    ASSERT_TRUE(view->recreateContext());
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_FALSE(glIsTexture(texture));
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(view->readPixels(pixels));
    EXPECT_EQ(pixelAt(pixels, 8, 4, 4), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(view->getFrameSize(), eng::Size(8, 8));
    EXPECT_TRUE(view->hasExtension("GL_OES_EGL_image"));
}

// An adopted view reports the size it was given, 720 × 1280, although the headless view was
// requested at 8 × 8. It can make the context current but refuses to recreate it.
TEST(GLView, AdoptsTheCurrentContext) {
    ASSERT_NE(testsupport::ensureHeadlessGL(8, 8), nullptr);
    eng::GLView* adopted = eng::GLView::createWithCurrentContext(720, 1280);
    ASSERT_NE(adopted, nullptr);
    EXPECT_FALSE(adopted->isHeadless());
    EXPECT_TRUE(adopted->makeCurrent());
    EXPECT_EQ(adopted->getFrameSize(), eng::Size(720, 1280));
    EXPECT_FALSE(adopted->recreateContext());
    testsupport::ensureHeadlessGL(8, 8);
}

// Design resolution: scale, visible area and touch conversion per policy. A 1080 × 1920 frame
// shows a 720 × 1280 design; a 1080 × 1800 frame needs cropping or borders.
TEST(GLView, DesignResolutionPolicies) {
    // viewPoint is a touch in frame pixels with y growing downwards; glPoint is the expected
    // design point with y growing upwards.
    struct Case {
        eng::ResolutionPolicy policy;
        float frameW, frameH;
        eng::Size visible;
        eng::Vec2 origin;
        eng::Vec2 viewPoint, glPoint;
    };
    using P = eng::ResolutionPolicy;
    // Touches are divided by the scale, then flipped: (1080, 1920) / 1.5 gives (720, 1280), and
    // 1280 - 1280 = 0. NoBorder crops 80 points, 40 at each end, so its top edge is 40 + 1200 =
    // 1240. FixedHeight scales by 1800 / 1280 = 1.40625 and shows 1080 / 1.40625 = 768 points
    // across; FixedWidth scales by 1080 / 720 = 1.5 and shows 1800 / 1.5 = 1200 points up.
    const Case cases[] = {
        {P::ExactFit, 1080, 1920, {720, 1280}, {0, 0}, {0, 0}, {0, 1280}},
        {P::ExactFit, 1080, 1920, {720, 1280}, {0, 0}, {540, 960}, {360, 640}},
        {P::ExactFit, 1080, 1920, {720, 1280}, {0, 0}, {1080, 1920}, {720, 0}},
        // Scale 1.5 (the larger of 1.5 and 1.40625): the height is cropped to 1200 points.
        {P::NoBorder, 1080, 1800, {720, 1200}, {0, 40}, {0, 0}, {0, 1240}},
        // Scale 1.40625: 1012.5 pixels wide, with a border of 33.75 on each side.
        {P::ShowAll, 1080, 1800, {720, 1280}, {0, 0}, {33.75f, 1800}, {0, 0}},
        {P::FixedHeight, 1080, 1800, {768, 1280}, {0, 0}, {1080, 900}, {768, 640}},
        {P::FixedWidth, 1080, 1800, {720, 1200}, {0, 0}, {540, 0}, {360, 1200}},
    };
    eng::GLView* adopted = eng::GLView::createWithCurrentContext(1, 1);
    ASSERT_NE(testsupport::ensureHeadlessGL(8, 8), nullptr);
    adopted = eng::GLView::createWithCurrentContext(1, 1);
    ASSERT_NE(adopted, nullptr);
    for (const Case& c : cases) {
        adopted->setFrameSize(c.frameW, c.frameH);
        adopted->setDesignResolutionSize(720, 1280, c.policy);
        const eng::Size visible = adopted->getVisibleSize();
        EXPECT_NEAR(visible.width, c.visible.width, 0.01) << int(c.policy);
        EXPECT_NEAR(visible.height, c.visible.height, 0.01) << int(c.policy);
        EXPECT_NEAR(adopted->getVisibleOrigin().x, c.origin.x, 0.01) << int(c.policy);
        EXPECT_NEAR(adopted->getVisibleOrigin().y, c.origin.y, 0.01) << int(c.policy);
        const eng::Vec2 gl = adopted->convertViewToGL(c.viewPoint);
        EXPECT_NEAR(gl.x, c.glPoint.x, 0.01) << int(c.policy);
        EXPECT_NEAR(gl.y, c.glPoint.y, 0.01) << int(c.policy);
    }
}

// With no design size set the scale is 1 and only y is flipped: 20 pixels below the top of a 1920
// frame is 1920 - 20 = 1900. The design size also follows a later setFrameSize.
TEST(GLView, WithoutDesignResolutionPointsArePixels) {
    ASSERT_NE(testsupport::ensureHeadlessGL(8, 8), nullptr);
    eng::GLView* adopted = eng::GLView::createWithCurrentContext(1080, 1920);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->getVisibleSize(), eng::Size(1080, 1920));
    EXPECT_EQ(adopted->convertViewToGL({100, 20}), eng::Vec2(100, 1900));
    adopted->setFrameSize(720, 1280);
    EXPECT_EQ(adopted->getDesignResolutionSize(), eng::Size(720, 1280));
}

}  // namespace
