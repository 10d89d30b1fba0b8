package jvmtest;

import com.wq.fyr.harness.CallRecorder;

/** A listener of a class that has only some of the callback methods. */
final class PartialListener {
    public void onCommandStart() {
        CallRecorder.record("partial.onCommandStart");
    }

    public void onReplaceEnd(String path) {
        CallRecorder.record("partial.onReplaceEnd " + path);
    }
}
