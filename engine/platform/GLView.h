#pragma once
// The GL surface the director draws into. On Linux it is a headless EGL context (Mesa's
// surfaceless platform) with an off-screen default target of the frame size; on Android it
// adopts the context the Java renderer made current. The frame size is in pixels; a design
// resolution, when set, maps design points onto the frame (visible size and origin follow).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace eng {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

class GLView : public Ref {
  public:
    // Linux: a new headless context of width × height pixels, made current on this thread.
    static GLView* createHeadless(int width, int height);
    // Android (and tests that made their own context current): adopt the current context.
    static GLView* createWithCurrentContext(int width, int height);
    // A view of the frame size without a context, for a renderer that draws nowhere (the null
    // back end of logic tests): it binds, presents and reads back nothing.
    static GLView* createWithoutContext(int width, int height);
    // Whether this thread has a current EGL context to adopt.
    static bool hasCurrentContext();
    ~GLView() override;

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The frame area the design resolution maps onto, in pixels from the bottom-left.
    const Rect& getViewPortRect() const { return viewPortRect_; }

    // View coordinates (pixels, y down from the top) to GL points (y up from the bottom).
    Vec2 convertViewToGL(const Vec2& viewPoint) const;

    bool makeCurrent();
    // Binds the view's default target (framebuffer 0 on Android, the off-screen one headless).
    void bindDefaultFramebuffer();
    void setViewport();
    void swapBuffers();
    // The frame's pixels, RGBA, rows from the top.
    bool readPixels(std::vector<uint8_t>& rgba) const;
    bool isHeadless() const { return headless_; }
    bool hasContext() const { return !detached_; }
    // Whether what a frame drew is still there when the next one begins (the headless view's
    // off-screen frame, a surface that preserves its buffer when swapped): frames then draw
    // only what changed. A view of an adopted context asks its draw surface.
    bool keepsContents() const { return keepsContents_; }
    // The host's word on its surface, over what readSurfaceBehaviour found.
    void setKeepsContents(bool keeps) { keepsContents_ = keeps; }
    // A view of an adopted context asks the current draw surface whether it preserves its
    // buffer when swapped (EGL_SWAP_BEHAVIOR is EGL_BUFFER_PRESERVED): at creation, and again
    // for each new surface.
    void readSurfaceBehaviour();

    // Headless only: drops the context and makes a new one, as a lost surface does on a device.
    // Every GL name becomes invalid; textures must be reloaded afterwards.
    bool recreateContext();

    // Extensions are checked once per context.
    bool hasExtension(const char* name) const;

  private:
    GLView() = default;
    struct Headless;
    bool createHeadlessContext();
    void destroyHeadlessContext();
    void updateDesignScale();

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewPortRect_;
    bool designResolutionSet_ = false;
    bool headless_ = false;
    bool detached_ = false;
    bool keepsContents_ = false;
    Headless* headlessState_ = nullptr;
};

}  // namespace eng
