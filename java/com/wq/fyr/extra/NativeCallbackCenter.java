package com.wq.fyr.extra;

import com.wq.fyr.harness.CallRecorder;

/** Told by the core at the end of every renderer init. */
public final class NativeCallbackCenter {
    private NativeCallbackCenter() {}

    public static void onEngineInitialized(OnNativeCallbackListener listener) {
        String who = listener instanceof com.wq.fyr.harness.RecordingListener
                ? ((com.wq.fyr.harness.RecordingListener) listener).name()
                : String.valueOf(listener);
        CallRecorder.record("NativeCallbackCenter.onEngineInitialized " + who);
    }
}
