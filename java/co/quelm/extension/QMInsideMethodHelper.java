package co.quelm.extension;

import com.wq.fyr.harness.CallRecorder;

/** Actions of the host's own screens, asked for by clickable theme sprites ("GOTO"). */
public final class QMInsideMethodHelper {
    private QMInsideMethodHelper() {}

    public static void runMethodGetVoid(String action, String[] args) {
        StringBuilder line = new StringBuilder("QMInsideMethodHelper.runMethodGetVoid ").append(action);
        for (String arg : args) line.append(' ').append(arg);
        CallRecorder.record(line.toString());
    }
}
