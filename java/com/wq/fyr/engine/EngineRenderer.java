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

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
}
