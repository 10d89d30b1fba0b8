package com.wq.fyr.extra;

/** What the core calls back on a task listener, on the render thread. */
public interface OnNativeCallbackListener {
    void onCommandStart();

    void onCommandEnd();

    void onReplaceStart();

    void onReplaceEnd();

    void onReplaceEnd(String path);

    void onScreenShootSuccess();

    void onChangeFontSuess(String x, String y);
}
