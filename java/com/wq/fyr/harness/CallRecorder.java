package com.wq.fyr.harness;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Predicate;

/**
 * Every call the core makes into the host classes lands here as one line ("Class.method args"),
 * so tests can check what was called, how often and in which order.
 */
public final class CallRecorder {
    private static final List<String> CALLS = new ArrayList<>();

    private CallRecorder() {}

    public static synchronized void record(String call) {
        CALLS.add(call);
        CallRecorder.class.notifyAll();
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(CALLS);
    }

    public static synchronized void clear() {
        CALLS.clear();
    }

    public static synchronized int count(String call) {
        int n = 0;
        for (String c : CALLS) {
            if (c.equals(call)) n++;
        }
        return n;
    }

    /** Waits until the recorded calls satisfy the condition; false after the guard timeout. */
    public static synchronized boolean await(Predicate<List<String>> condition, long timeoutMillis)
            throws InterruptedException {
        long deadline = System.currentTimeMillis() + timeoutMillis;
        while (!condition.test(CALLS)) {
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) return false;
            CallRecorder.class.wait(left);
        }
        return true;
    }
}
