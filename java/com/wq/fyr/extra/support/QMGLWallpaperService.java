package com.wq.fyr.extra.support;

/**
 * The wallpaper service's side of the texture export: the engine renders into a texture shared
 * through an EGL image, which the service binds to a texture of its own GL context.
 */
public final class QMGLWallpaperService {
    private QMGLWallpaperService() {}

    /** On the engine's render thread, its context current. */
    public static native void nativeRenderToTexture();

    /** In the service's context, with its target texture bound to GL_TEXTURE_2D. */
    public static native void nativeAttachEGLImageKHR();

    public static native void nativeDestroyEGLImageKHR();
}
