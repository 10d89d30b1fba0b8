/* Stands in for the NDK's libEGL.so in the Android configure test; nothing calls it. */
typedef void* EGLContext;

EGLContext eglGetCurrentContext(void) {
    return 0;
}
