/*
 * Passes frames between GL contexts through a single process-wide EGL image. Each render redraws
 * the texture, but an image is made only while the stored handle is empty; destroying it empties
 * the handle, so the next render makes another. Drawing and the wait for the GPU happen before the
 * mutex is taken, so they don't hold up a consumer that is binding.
 */
#include "core/host/detail/TextureExport.h"

#include "core/host/HelloWorld.h"
#include "engine/base/Log.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <mutex>

namespace TextureExport {

namespace {

constexpr const char* kTag = "TextureExport";

std::mutex g_imageMutex;
ImageCreator g_creator = nullptr;
// Set and cleared together under the mutex. The display is kept because the destroying thread may
// have none current.
EGLImageKHR eglImage = EGL_NO_IMAGE_KHR;
EGLDisplay eglDisplay = EGL_NO_DISPLAY;

// Extension entry points are looked up once; they are the same for every context of the process.
PFNEGLCREATEIMAGEKHRPROC createImage() {
    static auto function = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
    return function;
}

PFNEGLDESTROYIMAGEKHRPROC destroyImageFunction() {
    static auto function =
        reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
    return function;
}

PFNGLEGLIMAGETARGETTEXTURE2DOESPROC imageTargetTexture() {
    static auto function = reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(
        eglGetProcAddress("glEGLImageTargetTexture2DOES"));
    return function;
}

}  // namespace

void renderToTexture() {
    const GLuint texture = HelloWorld::renderToTexture();
    // The consumer samples from another context, often on another thread: the frame must be
    // complete in memory before it may look.
    glFinish();
    std::lock_guard lock(g_imageMutex);
    // Checked after the draw, so an existing image skips only the creation, not the new frame.
    if (eglImage != EGL_NO_IMAGE_KHR) return;
    // A replaced creator wins; otherwise this is null when the lookup found no entry point, and no
    // image is made.
    ImageCreator creator = g_creator ? g_creator : createImage();
    if (!texture || !creator) return;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    EGLImageKHR image =
        creator(display, context, EGL_GL_TEXTURE_2D_KHR,
                reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(texture)), kImageAttributes);
    if (image == EGL_NO_IMAGE_KHR) {
        ENG_LOG_DEBUG(kTag, "eglCreateImageKHR failed (0x%x); the next render tries again", eglGetError());
        return;
    }
    // Stored only after success, so a failed attempt leaves both handles empty for the retry.
    eglImage = image;
    eglDisplay = display;
}

void attachImage() {
    std::lock_guard lock(g_imageMutex);
    if (eglImage == EGL_NO_IMAGE_KHR || !imageTargetTexture()) return;
    imageTargetTexture()(GL_TEXTURE_2D, static_cast<GLeglImageOES>(eglImage));
}

void destroyImage() {
    std::lock_guard lock(g_imageMutex);
    if (eglImage == EGL_NO_IMAGE_KHR || eglDisplay == EGL_NO_DISPLAY || !destroyImageFunction()) return;
    destroyImageFunction()(eglDisplay, eglImage);
    eglImage = EGL_NO_IMAGE_KHR;
    eglDisplay = EGL_NO_DISPLAY;
}

EGLImageKHR currentImage() {
    std::lock_guard lock(g_imageMutex);
    return eglImage;
}

void setImageCreator(ImageCreator creator) {
    std::lock_guard lock(g_imageMutex);
    // Null brings back eglCreateImageKHR. An image that already exists stays; the new creator is
    // used at the next creation.
    g_creator = creator;
}

bool hasImage() {
    std::lock_guard lock(g_imageMutex);
    return eglImage != EGL_NO_IMAGE_KHR;
}

}  // namespace TextureExport
