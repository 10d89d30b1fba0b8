package jvmtest;

import co.quelm.extension.QMMethodHelper;
import com.wq.fyr.engine.EngineRenderer;
import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.harness.CallRecorder;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;

/**
 * A lock-screen session as the host runs it, through the natives: the host keeps a pattern and a
 * PIN, loads a wallpaper and a pattern lock screen, the user draws a wrong and the right pattern,
 * the unlock type changes to the PIN, a wrong PIN, the lock-out, the right PIN, and the scene is
 * released. No stored code and no attempt may show in any engine log line, not even as a run of
 * digits with other characters between them.
 */
public final class LockSessionLogTest {
    private static final String PATTERN = "6357";
    private static final String PIN = "4726";
    private static final String WRONG_PATTERN = "6375";
    private static final String WRONG_PIN = "4762";
    private static final String END = "QMMethodHelper.runMethodGetVoid end 0";
    private static final int PATTERN_DOT = 0;
    private static final int PIN_KEY = 1;
    /** The keypad ignores touches this long after a wrong PIN, and a little more. */
    private static final long LOCK_OUT_MILLIS = 1000;
    private static final long LOCK_OUT_STEP_MILLIS = 100;

    static float[] target(HostDriver driver, int kind, int code) {
        float[][] at = new float[1][];
        driver.runOnRenderThread(() -> at[0] = Host.unlockTarget(kind, code));
        Check.that(at[0] != null, "the lock screen shows its " + (kind == PATTERN_DOT ? "pattern" : "keypad"));
        return at[0];
    }

    static void drawPattern(HostDriver driver, String code) {
        float[][] dots = new float[code.length()][];
        for (int k = 0; k < code.length(); k++) dots[k] = target(driver, PATTERN_DOT, code.charAt(k) - '0');
        driver.runOnRenderThread(() -> {
            EngineRenderer.nativeTouchesBegin(0, dots[0][0], dots[0][1]);
            for (int k = 1; k < dots.length; k++) {
                EngineRenderer.nativeTouchesMove(new int[] {0}, new float[] {dots[k][0]}, new float[] {dots[k][1]});
            }
            float[] last = dots[dots.length - 1];
            EngineRenderer.nativeTouchesEnd(0, last[0], last[1]);
        });
        driver.renderFrames(2);
    }

    static void enterPin(HostDriver driver, String code) {
        for (char digit : code.toCharArray()) {
            float[] key = target(driver, PIN_KEY, digit - '0');
            driver.runOnRenderThread(() -> {
                EngineRenderer.nativeTouchesBegin(0, key[0], key[1]);
                EngineRenderer.nativeTouchesEnd(0, key[0], key[1]);
            });
            driver.renderFrames(1);
        }
    }

    static String digitsOf(String text) {
        StringBuilder digits = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c >= '0' && c <= '9') digits.append(c);
        }
        return digits.toString();
    }

    public static void main(String[] args) {
        Check.main("LockSessionLogTest", () -> {
            Host.load();
            Host.startLogCapture();
            QMMethodHelper.setStoredCodes(PATTERN, PIN);
            HostDriver driver = new HostDriver();
            driver.init(new RecordingListener("init"), 1080, 1920);
            String theme = System.getProperty("themecore.fixtures") + "/unlock/theme";

            ResLoader.nativeLoadResDirAsyc(theme, "false", new RecordingListener("wallpaper"));
            ResLoader.nativeLoadResDirAsycToUnLock(theme, "true", 2);
            driver.renderFrames(4);
            drawPattern(driver, WRONG_PATTERN);
            Check.equal(0, CallRecorder.count(END), "a wrong pattern does not unlock");
            drawPattern(driver, PATTERN);
            Check.equal(1, CallRecorder.count(END), "the right pattern unlocks; host calls " + CallRecorder.calls());

            ResLoader.nativeCommandEvent("Command_Change_UnlockType", new String[] {"3"}, new RecordingListener("type"));
            driver.renderFrames(3);
            enterPin(driver, WRONG_PIN);
            // The frames' clock is real time, in steps no longer than a frame may take.
            for (long waited = 0; waited < LOCK_OUT_MILLIS; waited += LOCK_OUT_STEP_MILLIS) {
                Thread.sleep(LOCK_OUT_STEP_MILLIS);
                driver.renderFrames(1);
            }
            Check.equal(1, CallRecorder.count(END), "a wrong PIN does not unlock");
            enterPin(driver, PIN);
            Check.equal(2, CallRecorder.count(END), "the right PIN unlocks");

            Host.queueTask(6, 0, 0);
            driver.renderFrames(3);
            driver.stop();

            String[] lines = Host.logLines();
            Check.that(lines.length > 10, "the session was logged");
            for (String secret : new String[] {PATTERN, PIN, WRONG_PATTERN, WRONG_PIN}) {
                for (String line : lines) {
                    Check.that(!line.contains(secret) && !digitsOf(line).contains(secret),
                            "a code or an attempt in the log: " + line);
                }
            }
        });
    }
}
