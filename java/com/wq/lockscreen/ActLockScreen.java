package com.wq.lockscreen;

import com.wq.fyr.harness.CallRecorder;

/** The lock-screen activity's static actions used by the slide unlock and the weather widget. */
public final class ActLockScreen {
    private ActLockScreen() {}

    public static void end() {
        CallRecorder.record("com.wq.lockscreen.ActLockScreen.end");
    }

    public static void gotoquelm() {
        CallRecorder.record("com.wq.lockscreen.ActLockScreen.gotoquelm");
    }

    public static void Vibrate() {
        CallRecorder.record("com.wq.lockscreen.ActLockScreen.Vibrate");
    }

    public static void VibrateShake() {
        CallRecorder.record("com.wq.lockscreen.ActLockScreen.VibrateShake");
    }

    public static void openDialog() {
        CallRecorder.record("com.wq.lockscreen.ActLockScreen.openDialog");
    }
}
