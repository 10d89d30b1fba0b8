package jvmtest;

import com.wq.fyr.harness.CallRecorder;
import java.util.List;

/** Every static host method the core calls, with its arguments, on the calling thread. */
public final class HostServicesTest {
    public static void main(String[] args) {
        Check.main("HostServicesTest", () -> {
            Host.load();
            Host.startLogCapture();
            Host.callEveryHostMethod();
            Check.equal(List.of("QMMethodHelper.runMethodGetVoid end 0", "QMMethodHelper.runMethodGetVoid Vibrate 2",
                    "QMInsideMethodHelper.runMethodGetVoid GOTO weather", "com.wq.lockscreen.ActLockScreen.end",
                    "com.wq.lockscreen.ActLockScreen.gotoquelm", "com.wq.lockscreen.ActLockScreen.Vibrate",
                    "com.wq.lockscreen.ActLockScreen.VibrateShake", "com.wq.lockscreen.ActLockScreen.openDialog",
                    "co.quelm.vantor.ui.ActLockScreen.openDialog",
                    "ActFontDiyCombine.reflashPosistion 0.500000 0.250000"), CallRecorder.calls(), "host calls");
        });
    }
}
