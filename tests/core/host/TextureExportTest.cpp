// The wallpaper texture export across two EGL contexts on Mesa: context A is the engine's,
// context B a consumer that shares nothing with it but the EGL image.
#include "core/host/CTaskManager.h"
#include "core/host/HelloWorld.h"
#include "core/host/RendererHost.h"
#include "core/host/detail/TextureExport.h"
#include "engine/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kFrameWidth = 1080, kFrameHeight = 1920;
using Rgba = std::array<int, 4>;
// The colours the test scene shows in turn, one per frame.
const eng::Color3B kFrameColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// A GL context of its own on the engine's display, with a small framebuffer to draw the shared
// texture into and read it back.
class Consumer {
  public:
    explicit Consumer(EGLDisplay display) : display_(display) {
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        eglChooseConfig(display_, configAttributes, &config, 1, &count);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        if (count == 1) context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    }
    ~Consumer() {
        if (context_ == EGL_NO_CONTEXT) return;
        if (makeCurrent()) {
            glDeleteTextures(1, &texture_);
            glDeleteTextures(1, &target_);
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteProgram(program_);
        }
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    bool valid() const { return context_ != EGL_NO_CONTEXT; }
    bool makeCurrent() {
        if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) != EGL_TRUE) return false;
        if (!program_) setUp();
        return true;
    }
    // The consumer's texture bound as GL_TEXTURE_2D, as the service has it when it attaches.
    void bindTexture() { glBindTexture(GL_TEXTURE_2D, texture_); }
    // Draws the consumer's texture over its framebuffer (cleared to grey first) and reads the centre.
    Rgba drawAndRead() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glActiveTexture(GL_TEXTURE0);
        bindTexture();
        const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        GLubyte pixel[4] = {};
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

  private:
    static constexpr int kSize = 8;
    void setUp() {
        const char* vertex =
            "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, "
            "1.0); }";
        const char* fragment =
            "precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = "
            "texture2D(t, uv); }";
        program_ = glCreateProgram();
        for (auto [type, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program_, 0, "p");
        glLinkProgram(program_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    }

    EGLDisplay display_;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint program_ = 0, texture_ = 0, target_ = 0, framebuffer_ = 0;
};

Rgba opaque(const eng::Color3B& c) {
    return {c.r, c.g, c.b, 255};
}

class TextureExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The renderer init as the host makes it: the engine's own headless context on Linux.
        RendererHost::init(nullptr, kFrameWidth, kFrameHeight);
        view_ = eng::Director::getInstance()->getOpenGLView();
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(view_->makeCurrent());
        TextureExport::destroyImage();
        TextureExport::setImageCreator(nullptr);

        // A scene whose colour changes every frame.
        frame_ = 0;
        eng::Scene* scene = eng::Scene::create();
        eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255});
        layer->schedule("next colour",
                        [this, layer](float) { layer->setColor(kFrameColours[frame_++ % 3]); });
        scene->addChild(layer);
        eng::Director::getInstance()->replaceScene(scene);
        eng::Director::getInstance()->startAnimation();
        // On stage from this frame on; its colour changes from the next frame.
        eng::Director::getInstance()->stepFrame(0);

        consumer_ = std::make_unique<Consumer>(eglGetCurrentDisplay());
        ASSERT_TRUE(consumer_->valid());
    }
    void TearDown() override {
        // The scene's timer points at this fixture: it must not outlive the test.
        eng::Director::getInstance()->reset();
        consumer_.reset();
        if (view_) view_->makeCurrent();
        TextureExport::destroyImage();
        TextureExport::setImageCreator(nullptr);
    }

    // One frame in the engine's context.
    void render() {
        ASSERT_TRUE(view_->makeCurrent());
        TextureExport::renderToTexture();
    }
    // The colour the consumer sees through the image now.
    Rgba consume(bool attach) {
        EXPECT_TRUE(consumer_->makeCurrent());
        consumer_->bindTexture();
        if (attach) TextureExport::attachImage();
        return consumer_->drawAndRead();
    }

    eng::GLView* view_ = nullptr;
    std::unique_ptr<Consumer> consumer_;
    int frame_ = 0;
};

TEST_F(TextureExportTest, AttachBeforeAnyRenderAndDestroyWithoutAnImageDoNothing) {
    EXPECT_FALSE(TextureExport::hasImage());
    ASSERT_TRUE(consumer_->makeCurrent());
    consumer_->bindTexture();
    TextureExport::attachImage();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    TextureExport::destroyImage();
    EXPECT_FALSE(TextureExport::hasImage());
}

TEST_F(TextureExportTest, TheConsumerSeesEachFrameThroughTheSameImage) {
    render();
    const EGLImageKHR image = TextureExport::currentImage();
    ASSERT_NE(image, EGL_NO_IMAGE_KHR);
    const eng::Color3B first = kFrameColours[(frame_ - 1) % 3];
    EXPECT_EQ(consume(true), opaque(first));

    render();
    EXPECT_EQ(TextureExport::currentImage(), image);
    const eng::Color3B second = kFrameColours[(frame_ - 1) % 3];
    ASSERT_NE(opaque(second), opaque(first));
    // Bound once: the consumer's texture follows the image.
    EXPECT_EQ(consume(false), opaque(second));
}

TEST_F(TextureExportTest, RenderDestroyRenderMakesANewImageOfTheSameTexture) {
    render();
    ASSERT_TRUE(TextureExport::hasImage());
    const GLuint name = HelloWorld::sharedRenderTexture()->getTexture()->getName();
    TextureExport::destroyImage();
    EXPECT_FALSE(TextureExport::hasImage());
    // Nothing to attach: the consumer's texture stays empty (an incomplete texture samples black).
    EXPECT_EQ(consume(true), (Rgba{0, 0, 0, 255}));

    render();
    EXPECT_TRUE(TextureExport::hasImage());
    EXPECT_EQ(HelloWorld::sharedRenderTexture()->getTexture()->getName(), name);
    EXPECT_EQ(consume(true), opaque(kFrameColours[(frame_ - 1) % 3]));
}

struct CreationRecord {
    int calls = 0;
    EGLenum target = 0;
    std::uintptr_t buffer = 0;
    std::vector<EGLint> attributes;
};
CreationRecord g_record;

EGLImageKHR failOnceThenCreate(EGLDisplay display, EGLContext context, EGLenum target, EGLClientBuffer buffer,
                               const EGLint* attributes) {
    ++g_record.calls;
    g_record.target = target;
    g_record.buffer = reinterpret_cast<std::uintptr_t>(buffer);
    g_record.attributes.assign(attributes, attributes + 6);
    if (g_record.calls == 1) return EGL_NO_IMAGE_KHR;
    auto create = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
    return create(display, context, target, buffer, attributes);
}

TEST_F(TextureExportTest, AFailedCreationStaysNoneAndTheNextRenderTriesAgain) {
    g_record = {};
    TextureExport::setImageCreator(failOnceThenCreate);
    render();
    EXPECT_FALSE(TextureExport::hasImage());
    render();
    EXPECT_TRUE(TextureExport::hasImage());
    render();
    EXPECT_EQ(g_record.calls, 2);
    EXPECT_EQ(g_record.target, static_cast<EGLenum>(0x30B1));
    EXPECT_EQ(g_record.buffer, HelloWorld::sharedRenderTexture()->getTexture()->getName());
    EXPECT_EQ(g_record.attributes, (std::vector<EGLint>{0x30BC, 0, 0x30D2, 0, 0x3038, 0x3038}));
}

TEST_F(TextureExportTest, APortraitFrameGivesAFullSizeTextureCentredOnTheOrigin) {
    render();
    eng::RenderTexture* target = HelloWorld::sharedRenderTexture();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getTexture()->getPixelsWide(), kFrameWidth);
    EXPECT_EQ(target->getTexture()->getPixelsHigh(), kFrameHeight);
    EXPECT_EQ(target->getPosition().x, -540);
    EXPECT_EQ(target->getPosition().y, -960);
}

// Under ThreadSanitizer: the service's thread attaches and destroys while the engine renders.
TEST_F(TextureExportTest, AttachAndDestroyFromAnotherThreadWhileRendering) {
    constexpr int kRounds = 60;
    std::atomic<bool> consumerReady{false};
    std::atomic<int> attached{0};
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, eglGetCurrentContext());
    std::thread service([&] {
        if (!consumer_->makeCurrent()) return;
        consumerReady = true;
        for (int k = 0; k < kRounds; ++k) {
            consumer_->bindTexture();
            TextureExport::attachImage();
            consumer_->drawAndRead();
            ++attached;
            TextureExport::destroyImage();
        }
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    });
    for (int k = 0; k < kRounds; ++k) render();
    service.join();
    EXPECT_TRUE(consumerReady);
    EXPECT_EQ(attached.load(), kRounds);
}

}  // namespace

// Mesa's software rasteriser is not built with ThreadSanitizer: its worker threads synchronise in
// ways the tool cannot see and it reports races inside the driver. Our own code stays checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:swrast_dri.so\nrace:swrast_dri.so\n";
}
