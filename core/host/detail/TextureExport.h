#pragma once
// Shares the engine's frame with the wallpaper service's GL context: the render thread draws one
// frame into the shared render texture and, the first time, wraps its GL texture in an EGL
// image; the service's thread binds that image to a texture of its own context. The image
// handles are guarded by one mutex, so an image is never bound while it is being destroyed.
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace TextureExport {

// EGL image creation attributes, in this order: mip level 0, contents not preserved, end (twice).
constexpr EGLint kImageAttributes[] = {0x30BC /* EGL_GL_TEXTURE_LEVEL_KHR */,
                                       0,
                                       0x30D2 /* EGL_IMAGE_PRESERVED_KHR */,
                                       EGL_FALSE,
                                       EGL_NONE,
                                       EGL_NONE};

// Render thread, engine context current: one frame into the texture; creates the image when
// there is none (a failed creation leaves none, and the next render tries again).
void renderToTexture();
// Consumer context, its target texture bound to GL_TEXTURE_2D: binds the image; nothing when
// there is none.
void attachImage();
// Any thread: destroys the image on the display it was made on; nothing when there is none.
void destroyImage();

bool hasImage();
EGLImageKHR currentImage();

// How the image is made: eglCreateImageKHR unless replaced (tests make creation fail with it).
using ImageCreator = EGLImageKHR (*)(EGLDisplay display, EGLContext context, EGLenum target,
                                     EGLClientBuffer buffer, const EGLint* attributes);
void setImageCreator(ImageCreator creator);

}  // namespace TextureExport
