package jvmtest;

import java.util.ArrayList;
import java.util.List;

/**
 * The JNI helper from a real VM: strings both ways (NUL, accents, CJK, a character beyond
 * U+FFFF), a static and an instance callback, a missing class and a missing method skipped with
 * the exception cleared, and a call from a thread the VM did not start.
 */
public final class JniHelperTest {
    private static final List<String> received = new ArrayList<>();

    static synchronized void onStatic(String text) {
        received.add("static " + text);
    }

    static synchronized void onThread(String text) {
        received.add("thread " + text + " " + Thread.currentThread().isDaemon());
    }

    String onInstance(String text) {
        synchronized (JniHelperTest.class) {
            received.add("instance " + text);
        }
        return text + "!";
    }

    private static native String nativeRoundTrip(Object target, String text);

    public static void main(String[] args) {
        Check.main("JniHelperTest", () -> {
            Host.load();
            String failures = nativeRoundTrip(new JniHelperTest(), "A\u0000\u00e9\u5468\ud83d\ude00");
            Check.equal("", failures, "native side");
            synchronized (JniHelperTest.class) {
                Check.equal(List.of("static \u5468\u4e09 12\u6708 \ud83d\ude00", "instance caf\u00e9",
                        "thread worker true"), received, "callbacks");
            }
        });
    }
}
