package jvmtest;

import com.wq.fyr.engine.EngineRenderer;
import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.extra.support.QMGLWallpaperService;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;

/**
 * The renderer's on-demand natives from a host: the empty scene of the launch step rests with
 * nothing due, while a task from another thread, a touch and every wallpaper texture render draw;
 * the frames still count while nothing is drawn.
 */
public final class RenderOnDemandTest {
    private static final long NOTHING_DUE = 3600L * 1000;

    private static boolean[] renderIfNeeded(HostDriver driver, int count) {
        boolean[] drawn = new boolean[count];
        driver.runOnRenderThread(() -> {
            for (int i = 0; i < count; i++) drawn[i] = EngineRenderer.nativeRenderIfNeeded();
        });
        return drawn;
    }

    private static long delay(HostDriver driver) {
        long[] result = new long[1];
        driver.runOnRenderThread(() -> result[0] = EngineRenderer.nativeNextFrameDelayMillis());
        return result[0];
    }

    private static String pattern(boolean[] drawn) {
        StringBuilder text = new StringBuilder();
        for (boolean frame : drawn) text.append(frame ? '1' : '0');
        return text.toString();
    }

    public static void main(String[] args) {
        Check.main("RenderOnDemandTest", () -> {
            Host.load();
            HostDriver driver = new HostDriver();
            driver.init(new RecordingListener("L"), 1080, 1920);

            Check.equal("1000", pattern(renderIfNeeded(driver, 4)), "the new scene draws once, then rests");
            Check.equal(NOTHING_DUE, delay(driver), "nothing due in an empty scene");
            long frames = Host.totalFrames();
            renderIfNeeded(driver, 3);
            Check.equal(frames + 3, Host.totalFrames(), "undrawn frames still step the director");

            // A task queued on another thread: its frame and the one after draw.
            Thread host = new Thread(() -> ResLoader.nativeCommandEvent("BatteryChange",
                    new String[] {"40", "false"}, new RecordingListener("B")));
            host.start();
            try {
                host.join();
            } catch (InterruptedException e) {
                throw new IllegalStateException(e);
            }
            Check.equal(0L, delay(driver), "a waiting task is due now");
            Check.equal("110", pattern(renderIfNeeded(driver, 3)), "the task's frames");
            Check.equal(0, Host.pendingTaskCount(), "the task ran");
            Check.equal(40, Host.batteryLevel(), "the battery level arrived");

            driver.runOnRenderThread(() -> EngineRenderer.nativeTouchesBegin(0, 100, 200));
            Check.equal(0L, delay(driver), "a touch is due now");
            driver.runOnRenderThread(() -> EngineRenderer.nativeTouchesEnd(0, 100, 200));
            Check.equal("10", pattern(renderIfNeeded(driver, 2)), "the touch's frame");

            // The ordinary frame and the wallpaper texture render draw whatever the scene does.
            frames = Host.totalFrames();
            driver.renderFrames(2);
            driver.runOnRenderThread(() -> {
                QMGLWallpaperService.nativeRenderToTexture();
                QMGLWallpaperService.nativeDestroyEGLImageKHR();
            });
            Check.equal(frames + 3, Host.totalFrames(), "always drawn frames");
            Check.equal("0", pattern(renderIfNeeded(driver, 1)), "resting again");

            driver.runOnRenderThread(EngineRenderer::nativeOnPause);
            Check.equal(NOTHING_DUE, delay(driver), "nothing due while paused");
            Check.equal("0", pattern(renderIfNeeded(driver, 1)), "no frame while paused");
            driver.runOnRenderThread(EngineRenderer::nativeOnResume);
            Check.equal("1", pattern(renderIfNeeded(driver, 1)), "the picture again after resume");
            driver.stop();
        });
    }
}
