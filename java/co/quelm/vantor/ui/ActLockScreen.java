package co.quelm.vantor.ui;

import com.wq.fyr.harness.CallRecorder;

/** The newer lock-screen activity: the date widget opens its dialog. */
public final class ActLockScreen {
    private ActLockScreen() {}

    public static void openDialog() {
        CallRecorder.record("co.quelm.vantor.ui.ActLockScreen.openDialog");
    }
}
