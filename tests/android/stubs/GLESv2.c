/* Stands in for the NDK's libGLESv2.so in the Android configure test; nothing calls it. */
unsigned int glGetError(void) {
    return 0;
}
