package com.wq.fyr.harness;

import com.wq.fyr.extra.OnNativeCallbackListener;

/** A task listener that records each callback with its own name in front: "name.onCommandStart". */
public class RecordingListener implements OnNativeCallbackListener {
    private final String name;

    public RecordingListener(String name) {
        this.name = name;
    }

    public String name() {
        return name;
    }

    @Override
    public void onCommandStart() {
        CallRecorder.record(name + ".onCommandStart");
    }

    @Override
    public void onCommandEnd() {
        CallRecorder.record(name + ".onCommandEnd");
    }

    @Override
    public void onReplaceStart() {
        CallRecorder.record(name + ".onReplaceStart");
    }

    @Override
    public void onReplaceEnd() {
        CallRecorder.record(name + ".onReplaceEnd");
    }

    @Override
    public void onReplaceEnd(String path) {
        CallRecorder.record(name + ".onReplaceEnd " + path);
    }

    @Override
    public void onScreenShootSuccess() {
        CallRecorder.record(name + ".onScreenShootSuccess");
    }

    @Override
    public void onChangeFontSuess(String x, String y) {
        CallRecorder.record(name + ".onChangeFontSuess " + x + " " + y);
    }
}
