package jvmtest;

import java.util.List;

/** The few assertions the JVM tests need; a failure ends the test with a message and status 1. */
final class Check {
    private Check() {}

    static void that(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    static void equal(Object expected, Object actual, String what) {
        if (expected == null ? actual != null : !expected.equals(actual)) {
            throw new AssertionError(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    static void containsInOrder(List<String> calls, String... expected) {
        int at = 0;
        for (String call : calls) {
            if (at < expected.length && call.equals(expected[at])) at++;
        }
        if (at < expected.length) {
            throw new AssertionError("missing or out of order: " + expected[at] + " in " + calls);
        }
    }

    interface Body {
        void run() throws Exception;
    }

    static void main(String name, Body body) {
        try {
            body.run();
            System.out.println(name + ": passed");
            System.exit(0);
        } catch (Throwable t) {
            System.out.println(name + ": FAILED");
            t.printStackTrace(System.out);
            System.exit(1);
        }
    }
}
