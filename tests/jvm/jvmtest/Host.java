package jvmtest;

/** Test hooks into the library (the native side lives in libthemecore_jvmtest). */
final class Host {
    private Host() {}

    static void load() {
        System.loadLibrary("themecore");
        System.loadLibrary("themecore_jvmtest");
    }

    static native int pendingTaskCount();

    static native int[] pendingTaskTypes();

    /** The text under key of the pending task at index; lists are joined with "|". */
    static native String pendingTaskParam(int index, String key);

    static native long replacedTaskCount();

    static native float[] frameSize();

    static native int delegatesCreated();

    static native double animationInterval();

    static native boolean isAnimating();

    static native long totalFrames();

    static native int sceneStackSize();

    /** Engine objects alive; meaningful while the render thread is between frames. */
    static native long liveObjectCount();

    /** GL textures alive; render thread only. */
    static native int liveTextureCount();

    /**
     * Render thread: screen pixels of a pattern dot (kind 0, code 0-8) or a keypad key (kind 1,
     * digit 0-9) of the lock screen shown; null when it has none.
     */
    static native float[] unlockTarget(int kind, int code);

    static native int batteryLevel();

    static native boolean isCharging();

    /** Queues a task of the given type directly, with integer parameters width and height. */
    static native void queueTask(int type, int width, int height);

    static native long currentTime();

    static native void startLogCapture();

    /** Drops every engine log line from now on. */
    static native void quietLog();

    static native String[] logLines();

    static native int foregroundPosts();

    static native String runMethodGetString(String action);

    static native boolean runMethodGetBoolean(String action);

    static native boolean recreateContext();

    /** Calls each host service once (and one lock-screen action the host does not have). */
    static native void callEveryHostMethod();
}
