package co.quelm.extension;

import com.wq.fyr.harness.CallRecorder;

/**
 * Actions the lock screen asks of the host by name. The stored pattern and PIN are handed out
 * only when the unlock controls compare them; the recorder never sees them.
 */
public final class QMMethodHelper {
    private static volatile String pattern = "";
    private static volatile String pin = "";

    private QMMethodHelper() {}

    public static void setStoredCodes(String storedPattern, String storedPin) {
        pattern = storedPattern == null ? "" : storedPattern;
        pin = storedPin == null ? "" : storedPin;
    }

    public static void runMethodGetVoid(String action, String[] args) {
        CallRecorder.record("QMMethodHelper.runMethodGetVoid " + action + " " + args.length);
    }

    public static String runMethodGetString(String action, String[] args) {
        CallRecorder.record("QMMethodHelper.runMethodGetString " + action + " " + args.length);
        if ("getPasswordL".equals(action)) return pattern;
        if ("getPasswordN".equals(action)) return pin;
        return "";
    }

    public static boolean runMethodGetBoolean(String action, String[] args) {
        CallRecorder.record("QMMethodHelper.runMethodGetBoolean " + action + " " + args.length);
        if ("isNumberExists".equals(action)) return !pin.isEmpty();
        return false;
    }
}
