package com.wq.fyr.engine;

import com.wq.fyr.extra.OnNativeCallbackListener;

/**
 * The engine's GL renderer entry points. A host calls nativeInit each time its GL surface is
 * created, nativeRender once per frame and the touch natives with view coordinates (pixels from
 * the top-left), all on its render thread.
 */
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeInit(OnNativeCallbackListener listener, int width, int height);

    public static native void nativeRender();

    /**
     * Render on demand: one frame like {@link #nativeRender()} (timers, actions, touches and the
     * task queue advance every call) whose drawing is left out when nothing on screen can have
     * changed since the last drawn frame.
     *
     * @return true when the frame was drawn and should be shown; false when nothing was drawn
     *     (no clear, no swap): the host keeps its last picture
     */
    public static native boolean nativeRenderIfNeeded();

    /**
     * How long the picture stays as it is, asked after a frame: 0 means the next frame draws
     * (something animates, a finger is down, a task waits), so keep rendering every frame; a
     * positive value is the milliseconds until the next change is due (a clock's next minute),
     * so a host may wait that long before its next {@link #nativeRenderIfNeeded()} unless it
     * delivers a touch or queues a task first. 3600000 (one hour) stands for "nothing due" and is
     * also the answer while paused. {@link #nativeRender()} and the wallpaper service's texture
     * render always draw.
     */
    public static native long nativeNextFrameDelayMillis();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
}
