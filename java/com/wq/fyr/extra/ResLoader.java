package com.wq.fyr.extra;

/**
 * The host's requests to the core. Every native returns at once: the core queues the request
 * and works it off on the render thread, one per frame, telling the listener before and after.
 */
public final class ResLoader {
    private ResLoader() {}

    public static native void nativeCommandEvent(String command, String[] params, Object listener);

    public static native void nativeLoadResDirAsyc(String path, String release, Object listener);

    public static native void nativeLoadResDirAsycToUnLock(String path, String getnew, int locktype);

    public static native void nativeScreenShoot(String[] paths, Object listener);

    public static native void nativeChangeFontInfo(String content, String fontSize, String fontName,
            String fontColor, String actionPath, String x, String y, Object listener);

    // Kept for hosts that still call them; the core ignores them.
    public static native void nativeLoadResZipAsyc(String zipPath, String release, Object listener);

    public static native void nativeRemoveSprites();

    public static native void nativeAddSpritesByResDir(String path);

    public static native void nativeAddSpritesByResZip(String zipPath);

    public static native void nativeOnExit();
}
