/*
 * Sets up the EGL side of a view, maps a design resolution onto its frame and reads finished
 * frames back. A view takes one of three forms, fixed when it is created: headless, which owns a
 * context and an off-screen framebuffer; adopted, which uses whatever context is current; and
 * detached, which has none. The frame size, design size and policy feed updateDesignScale, whose
 * scales and viewport rectangle are then used by setViewport, the visible-area getters and
 * convertViewToGL. GL work goes to the context current on the calling thread, so makeCurrent has
 * to succeed before drawing, resizing or reading back.
 */
#include "engine/platform/GLView.h"

#include "engine/base/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace eng {

namespace {

constexpr const char* kTag = "GLView";

// Whole-word search in a space-separated extension list.
bool listHas(const char* list, const char* name) {
    // An empty name must be refused: the loop below advances by the name's length and could stand
    // still forever.
    if (!list || !name || !*name) return false;
    const std::size_t length = std::strlen(name);
    // A hit inside a longer word is skipped. Looking for "EGL_KHR_image" in "EGL_KHR_image_base
    // EGL_KHR_image", the hit at 0 is followed by '_' and rejected; the search resumes at 13 and
    // accepts the hit at 19, which has a space before it and the terminator after it.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == '\0' || p[length] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

}  // namespace

// The headless context and its off-screen default target. A framebuffer object rather than a
// pbuffer, so that a new frame size is a renderbuffer resize and not a new surface.
struct GLView::Headless {
    // Display and configuration outlive the context: destroyHeadlessContext leaves them, so a new
    // context can be made without initialising EGL again.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    // Only when the driver cannot make a context current without a surface.
    EGLSurface surface = EGL_NO_SURFACE;
    GLuint framebuffer = 0;
    // Colour only: nothing draws with the depth test.
    GLuint colorBuffer = 0;
    // The size colorBuffer last got storage for, 0 while there is none. setFrameSize compares
    // against it to avoid needless reallocation.
    int targetWidth = 0, targetHeight = 0;
    // Filled by hasExtension on first use; empty means not read yet for this context.
    std::string extensions;
};

GLView* GLView::createHeadless(int width, int height) {
    ENG_FAIL_COND_V(width <= 0 || height <= 0, nullptr);
    auto* view = new GLView();
    view->headless_ = true;
    // Its frame is a framebuffer of ours: nothing but our drawing changes it.
    view->keepsContents_ = true;
    view->headlessState_ = new Headless();
    view->frameSize_ = Size(float(width), float(height));
    view->designSize_ = view->frameSize_;
    view->updateDesignScale();
    // The frame size and viewport rectangle must be set by now, because creating the context sizes
    // the renderbuffer from one and applies the other.
    if (!view->createHeadlessContext()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLView::hasCurrentContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

GLView* GLView::createWithoutContext(int width, int height) {
    ENG_FAIL_COND_V(width <= 0 || height <= 0, nullptr);
    auto* view = new GLView();
    // This flag makes makeCurrent succeed without a context, and turns bindDefaultFramebuffer and
    // setViewport into no-ops.
    view->detached_ = true;
    view->frameSize_ = Size(float(width), float(height));
    view->designSize_ = view->frameSize_;
    view->updateDesignScale();
    view->autorelease();
    return view;
}

GLView* GLView::createWithCurrentContext(int width, int height) {
    ENG_FAIL_COND_V(width <= 0 || height <= 0, nullptr);
    if (!hasCurrentContext()) {
        ENG_LOG_ERROR(kTag, "no current EGL context to adopt");
        return nullptr;
    }
    auto* view = new GLView();
    view->frameSize_ = Size(float(width), float(height));
    view->designSize_ = view->frameSize_;
    view->updateDesignScale();
    view->readSurfaceBehaviour();
    view->autorelease();
    return view;
}

void GLView::readSurfaceBehaviour() {
    if (headless_ || detached_) return;
    // A window surface keeps its pixels across a swap only when made to preserve them;
    // without a surface, drawing goes into framebuffers, which keep theirs.
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    // Starts from the pessimistic answer: if the query fails, the view counts as one that loses
    // its contents.
    EGLint swapBehavior = EGL_BUFFER_DESTROYED;
    keepsContents_ = surface == EGL_NO_SURFACE ||
                     (eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_SWAP_BEHAVIOR, &swapBehavior) &&
                      swapBehavior == EGL_BUFFER_PRESERVED);
}

GLView::~GLView() {
    // Only a headless view has this state, so an adopted context is left alone for its owner to
    // destroy.
    if (headlessState_) {
        destroyHeadlessContext();
        delete headlessState_;
    }
}

// Works in two stages: display and configuration are set up on the first call only, context and
// framebuffer on each call. Once the context exists, a later failure goes through
// destroyHeadlessContext, so no half-built context remains.
bool GLView::createHeadlessContext() {
    Headless& h = *headlessState_;
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // These platforms hand us their context (createWithCurrentContext); Mesa's surfaceless
    // platform exists only on Linux.
    (void)h;
    ENG_LOG_ERROR(kTag, "no headless EGL on this platform");
    return false;
#else
    if (h.display == EGL_NO_DISPLAY) {
        // Querying without a display asks for the client extensions. The answer is null where EGL
        // does not support that, which listHas treats as not found.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!listHas(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            ENG_LOG_ERROR(kTag, "EGL_MESA_platform_surfaceless is not available");
            return false;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            ENG_LOG_ERROR(kTag, "eglGetPlatformDisplayEXT is missing");
            return false;
        }
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            ENG_LOG_ERROR(kTag, "cannot initialise the surfaceless EGL display (0x%x)", eglGetError());
            return false;
        }
        // Stored only once initialised, so after a failure above the display still reads as unset.
        h.display = display;
        eglBindAPI(EGL_OPENGL_ES_API);
        // Pairs of attribute and value, ended by EGL_NONE. The colour sizes are minimums, and the
        // pbuffer bit is needed for the fallback surface created below.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as
        // well.
        if (!eglChooseConfig(display, configAttributes, &h.config, 1, &count) || count < 1) {
            ENG_LOG_ERROR(kTag, "no RGBA8 GLES2 EGL configuration");
            return false;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    h.context = eglCreateContext(h.display, h.config, EGL_NO_CONTEXT, contextAttributes);
    if (h.context == EGL_NO_CONTEXT) {
        ENG_LOG_ERROR(kTag, "cannot create a GLES2 context (0x%x)", eglGetError());
        return false;
    }
    // Without this extension a context needs a surface to become current. One pixel is enough,
    // since drawing goes into the framebuffer object. If the pbuffer cannot be made,
    // eglMakeCurrent below reports the failure.
    if (!listHas(eglQueryString(h.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        h.surface = eglCreatePbufferSurface(h.display, h.config, pbufferAttributes);
    }
    if (!eglMakeCurrent(h.display, h.surface, h.surface, h.context)) {
        ENG_LOG_ERROR(kTag, "cannot make the headless context current (0x%x)", eglGetError());
        destroyHeadlessContext();
        return false;
    }
    h.extensions.clear();
    h.targetWidth = h.targetHeight = 0;
    glGenFramebuffers(1, &h.framebuffer);
    glGenRenderbuffers(1, &h.colorBuffer);
    // Rounded, and at least one pixel: a width of 0.4 rounds to 0 and becomes 1. setFrameSize uses
    // the same rule, so the two sizes compare equal.
    const int width = std::max(1, int(std::lround(frameSize_.width)));
    const int height = std::max(1, int(std::lround(frameSize_.height)));
    glBindRenderbuffer(GL_RENDERBUFFER, h.colorBuffer);
    // Core ES 2 offers only 16-bit colour formats for renderbuffers; eight bits a channel come
    // from an extension.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, h.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, h.colorBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ENG_LOG_ERROR(kTag, "the off-screen frame of %dx%d is incomplete", width, height);
        destroyHeadlessContext();
        return false;
    }
    h.targetWidth = width;
    h.targetHeight = height;
    setViewport();
    // New renderbuffer storage has undefined contents, and this view promises to keep what is in
    // its frame, so it starts as opaque black. glClear ignores the viewport and covers the whole
    // buffer.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
#endif
}

// Works on a partly built state and may be called repeatedly, because each handle is tested and
// then reset.
void GLView::destroyHeadlessContext() {
    Headless& h = *headlessState_;
    if (h.context != EGL_NO_CONTEXT) {
        // GL names die with the context; deleting them first keeps a shared display tidy.
        if (eglGetCurrentContext() == h.context) {
            // GL deletes names in the current context, so with another one current these calls
            // could hit that context's objects.
            if (h.framebuffer) glDeleteFramebuffers(1, &h.framebuffer);
            if (h.colorBuffer) glDeleteRenderbuffers(1, &h.colorBuffer);
            // A context that is still current would only be marked for destruction, so it is
            // released first.
            eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(h.display, h.context);
        h.context = EGL_NO_CONTEXT;
    }
    if (h.surface != EGL_NO_SURFACE) {
        eglDestroySurface(h.display, h.surface);
        h.surface = EGL_NO_SURFACE;
    }
    h.framebuffer = h.colorBuffer = 0;
    h.targetWidth = h.targetHeight = 0;
    h.extensions.clear();
}

// The new context takes the present frame size. If creation fails the view stays without a
// context: makeCurrent then returns false and setFrameSize skips its GL part.
bool GLView::recreateContext() {
    ENG_FAIL_COND_V(!headless_, false);
    destroyHeadlessContext();
    return createHeadlessContext();
}

void GLView::setFrameSize(float width, float height) {
    const bool designFollowsFrame = !designResolutionSet_;
    frameSize_ = Size(width, height);
    // Until a design resolution is set, one design point is one pixel, so the design size follows
    // the frame.
    if (designFollowsFrame) designSize_ = frameSize_;
    updateDesignScale();
    // The headless context must be current here. The GL viewport is not updated; setViewport has
    // to be called to apply the new rectangle.
    if (headless_ && headlessState_->context != EGL_NO_CONTEXT) {
        Headless& h = *headlessState_;
        const int w = std::max(1, int(std::lround(width)));
        const int hgt = std::max(1, int(std::lround(height)));
        // Reallocating discards the pixels, so a change that rounds to the same size, such as 640
        // to 640.2, keeps them.
        if (w != h.targetWidth || hgt != h.targetHeight) {
            GLint previous = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            glBindRenderbuffer(GL_RENDERBUFFER, h.colorBuffer);
            // The renderbuffer stays attached to the framebuffer when its storage is replaced, so
            // nothing is attached again.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, hgt);
            h.targetWidth = w;
            h.targetHeight = hgt;
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        }
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    ENG_FAIL_COND(width <= 0 || height <= 0);
    designSize_ = Size(width, height);
    policy_ = policy;
    designResolutionSet_ = true;
    updateDesignScale();
}

void GLView::updateDesignScale() {
    // Guards the divisions below against a zero size.
    if (designSize_.isEmpty() || frameSize_.isEmpty()) {
        scaleX_ = scaleY_ = 1;
        viewPortRect_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    // Take a 1920x1080 frame and a 960x640 design, giving scales 2 and 1.6875. NoBorder uses 2 for
    // both and overflows the frame vertically; ShowAll uses 1.6875 and leaves bars at the sides.
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            // The free side of the design is rewritten to fill the frame: 1920 / 1.6875 = 1137.8,
            // rounded up to 1138. getDesignResolutionSize therefore returns this width and not the
            // one passed in.
            designSize_.width = std::ceil(frameSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            designSize_.height = std::ceil(frameSize_.height / scaleY_);
            break;
        case ResolutionPolicy::ExactFit:
            break;
    }
    const float viewWidth = designSize_.width * scaleX_;
    const float viewHeight = designSize_.height * scaleY_;
    // Centred on the frame, so the origin goes negative on overflow: NoBorder above gives a height
    // of 1280 and y = (1080 - 1280) / 2 = -100.
    viewPortRect_ =
        Rect((frameSize_.width - viewWidth) / 2, (frameSize_.height - viewHeight) / 2, viewWidth, viewHeight);
}

Size GLView::getVisibleSize() const {
    // Only NoBorder crops the design. In the example above, 1920 / 2 by 1080 / 2 leaves 960x540 of
    // 960x640 visible, starting at (0, 50).
    if (policy_ == ResolutionPolicy::NoBorder && designResolutionSet_)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder && designResolutionSet_) {
        const Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2();
}

Vec2 GLView::convertViewToGL(const Vec2& viewPoint) const {
    // The viewport's top edge measured from the top of the view.
    const float viewportTop = frameSize_.height - (viewPortRect_.origin.y + viewPortRect_.size.height);
    const float x = (viewPoint.x - viewPortRect_.origin.x) / scaleX_;
    // With the same NoBorder numbers viewportTop is -100, so a touch at the top edge, y = 0, gives
    // 640 - 100 / 2 = 590: the visible origin 50 plus the visible height 540.
    const float y = designSize_.height - (viewPoint.y - viewportTop) / scaleY_;
    return Vec2(x, y);
}

bool GLView::makeCurrent() {
    if (detached_) return true;
    // An adopted view keeps no handle to its context, so it can only report whether some context
    // is current on this thread.
    if (!headless_) return hasCurrentContext();
    Headless& h = *headlessState_;
    if (h.context == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentContext() == h.context) return true;
    return eglMakeCurrent(h.display, h.surface, h.surface, h.context) == EGL_TRUE;
}

void GLView::bindDefaultFramebuffer() {
    if (detached_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, headless_ ? headlessState_->framebuffer : 0);
}

void GLView::setViewport() {
    if (detached_) return;
    glViewport(GLint(std::lround(viewPortRect_.origin.x)), GLint(std::lround(viewPortRect_.origin.y)),
               GLsizei(std::lround(viewPortRect_.size.width)),
               GLsizei(std::lround(viewPortRect_.size.height)));
}

void GLView::swapBuffers() {
    // The Java renderer swaps on Android; off-screen there is nothing to present.
    if (headless_) glFlush();
}

bool GLView::readPixels(std::vector<uint8_t>& rgba) const {
    if (detached_) return false;
    const int width = int(std::lround(frameSize_.width));
    const int height = int(std::lround(frameSize_.height));
    ENG_FAIL_COND_V(width <= 0 || height <= 0, false);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, headless_ ? headlessState_->framebuffer : 0);
    // The cast comes first so that the whole product is computed in size_t and not in int.
    rgba.resize(std::size_t(width) * height * 4);
    // With an alignment of 8 set elsewhere, a row of 3 pixels (12 bytes) would be padded to 16 and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // rgba has already been resized and perhaps written by now, so its contents count only when
    // true is returned.
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom.
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in. With 5 rows, 0 and 1 trade places with 4 and 3, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = rgba.data() + std::size_t(y) * stride;
        uint8_t* bottom = rgba.data() + std::size_t(height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    return true;
}

// Needs the view's context current, as glGetString answers for the current one. A headless view
// keeps the answer until its context is destroyed; other views query on each call.
bool GLView::hasExtension(const char* name) const {
    std::string local;
    std::string& cache = headless_ ? headlessState_->extensions : local;
    if (cache.empty()) {
        EGLDisplay display = headless_ ? headlessState_->display : eglGetCurrentDisplay();
        const char* egl = display != EGL_NO_DISPLAY ? eglQueryString(display, EGL_EXTENSIONS) : nullptr;
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // The space stops the last EGL name and the first GL name from merging, and keeps the
        // cache non-empty even when both lists are missing.
        cache = std::string(egl ? egl : "") + " " + (gl ? gl : "");
    }
    return listHas(cache.c_str(), name);
}

}  // namespace eng
