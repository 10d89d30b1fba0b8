/* Stands in for the NDK's liblog.so in the Android configure test; nothing calls it. */
int __android_log_write(int priority, const char* tag, const char* text) {
    (void)priority;
    (void)tag;
    (void)text;
    return 1;
}
