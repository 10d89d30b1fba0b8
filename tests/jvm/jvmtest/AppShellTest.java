package jvmtest;

import com.wq.fyr.engine.EngineRenderer;
import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.extra.support.QMGLWallpaperService;
import com.wq.fyr.harness.CallRecorder;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;
import java.util.Arrays;

/**
 * The application shell through the engine renderer's natives: 30 frames per second, pause and
 * resume stopping and restarting the loop, the wallpaper service's three natives, touches, and a
 * lost surface followed by a new init that keeps the director running.
 */
public final class AppShellTest {
    public static void main(String[] args) {
        Check.main("AppShellTest", () -> {
            Host.load();
            Host.startLogCapture();
            HostDriver driver = new HostDriver();
            driver.init(new RecordingListener("L"), 1080, 1920);
            Check.equal("[1080.0, 1920.0]", Arrays.toString(Host.frameSize()), "portrait frame as given");
            Check.equal(1.0 / 30, Host.animationInterval(), "30 frames per second");

            driver.renderFrames(2);
            long frames = Host.totalFrames();
            driver.runOnRenderThread(EngineRenderer::nativeOnPause);
            Check.that(!Host.isAnimating(), "paused");
            driver.renderFrames(3);
            Check.equal(frames, Host.totalFrames(), "no frames while paused");
            driver.runOnRenderThread(EngineRenderer::nativeOnResume);
            Check.that(Host.isAnimating(), "resumed");
            driver.renderFrames(3);
            Check.equal(frames + 3, Host.totalFrames(), "frames again after resume");

            // Touches reach the dispatcher without a handler claiming them.
            driver.runOnRenderThread(() -> {
                EngineRenderer.nativeTouchesBegin(0, 100, 200);
                EngineRenderer.nativeTouchesMove(new int[] {0}, new float[] {110}, new float[] {210});
                EngineRenderer.nativeTouchesEnd(0, 110, 210);
                EngineRenderer.nativeTouchesBegin(1, 10, 20);
                EngineRenderer.nativeTouchesCancel(new int[] {1}, new float[] {10}, new float[] {20});
            });

            // The wallpaper service's natives, in the engine's context; the render is a frame too.
            driver.runOnRenderThread(() -> {
                QMGLWallpaperService.nativeAttachEGLImageKHR();
                QMGLWallpaperService.nativeDestroyEGLImageKHR();
                QMGLWallpaperService.nativeRenderToTexture();
                QMGLWallpaperService.nativeRenderToTexture();
                QMGLWallpaperService.nativeDestroyEGLImageKHR();
                QMGLWallpaperService.nativeDestroyEGLImageKHR();
            });
            Check.equal(frames + 5, Host.totalFrames(), "each texture render is one director step");

            // The surface goes away and comes back: GL state restored, the loop keeps running.
            ResLoader.nativeCommandEvent("Command_Clear", new String[0], new RecordingListener("C"));
            driver.renderFrames(1);
            int stack = Host.sceneStackSize();
            Check.that(Host.recreateContext(), "new context");
            driver.init(new RecordingListener("L2"), 1080, 1920);
            Check.equal(1, CallRecorder.count("NativeCallbackCenter.onEngineInitialized L2"), "told again");
            Check.equal(1, Host.delegatesCreated(), "still one delegate");
            Check.that(Host.isAnimating(), "still running");
            long before = Host.totalFrames();
            driver.renderFrames(2);
            Check.equal(before + 2, Host.totalFrames(), "frames after the new surface");
            Check.equal(stack, Host.sceneStackSize(), "scenes kept");
            driver.stop();
        });
    }
}
