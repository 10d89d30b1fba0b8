package com.wq.fyr.harness;

import co.quelm.extension.QMMethodHelper;
import com.wq.fyr.engine.EngineRenderer;
import com.wq.fyr.extra.OnNativeCallbackListener;
import com.wq.fyr.extra.ResLoader;
import java.util.ArrayDeque;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Plays the host application: owns a render thread that inits the engine and draws frames (the
 * way a GL surface view does), while tasks come from any other thread.
 */
public final class HostDriver {
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private final Thread renderThread;
    private volatile boolean running = true;
    private volatile boolean freeRunning = false;
    private volatile long framesRendered = 0;
    private volatile Runnable frameHook = null;

    public static void loadLibrary() {
        System.loadLibrary("themecore");
    }

    public HostDriver() {
        renderThread = new Thread(this::loop, "render");
        renderThread.setDaemon(true);
        renderThread.start();
    }

    private void loop() {
        while (running) {
            Runnable next;
            synchronized (events) {
                while (running && events.isEmpty() && !freeRunning) {
                    try {
                        events.wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                next = events.poll();
            }
            if (next != null) {
                next.run();
            } else if (freeRunning) {
                EngineRenderer.nativeRender();
                framesRendered++;
                Runnable hook = frameHook;
                if (hook != null) hook.run();
            }
        }
    }

    /** Runs the work on the render thread and waits for it (the GL surface view's queueEvent). */
    public void runOnRenderThread(Runnable work) {
        CountDownLatch done = new CountDownLatch(1);
        synchronized (events) {
            events.add(() -> {
                try {
                    work.run();
                } finally {
                    done.countDown();
                }
            });
            events.notifyAll();
        }
        try {
            if (!done.await(120, TimeUnit.SECONDS)) throw new IllegalStateException("render thread hung");
        } catch (InterruptedException e) {
            throw new IllegalStateException(e);
        }
    }

    public void init(OnNativeCallbackListener listener, int width, int height) {
        runOnRenderThread(() -> EngineRenderer.nativeInit(listener, width, height));
    }

    /** Draws frames one after another on the render thread and waits for them. */
    public void renderFrames(int count) {
        runOnRenderThread(() -> {
            for (int i = 0; i < count; i++) {
                EngineRenderer.nativeRender();
                framesRendered++;
            }
        });
    }

    /** Lets the render thread draw continuously between events. */
    public void setFreeRunning(boolean on) {
        synchronized (events) {
            freeRunning = on;
            events.notifyAll();
        }
    }

    /** Runs after each free-running frame, on the render thread (null: nothing). */
    public void setFrameHook(Runnable hook) {
        frameHook = hook;
    }

    public long framesRendered() {
        return framesRendered;
    }

    public void stop() throws InterruptedException {
        synchronized (events) {
            running = false;
            events.notifyAll();
        }
        renderThread.join(60000);
    }

    /** A short demonstration run: init, a few tasks from two threads, some frames. */
    public static void main(String[] args) throws Exception {
        loadLibrary();
        QMMethodHelper.setStoredCodes("14789", "1234");
        HostDriver driver = new HostDriver();
        RecordingListener listener = new RecordingListener("host");
        driver.init(listener, 1080, 1920);
        String theme = args.length > 0 ? args[0] : "/sdcard/theme";
        Thread a = new Thread(() -> ResLoader.nativeLoadResDirAsyc(theme, "false", listener));
        Thread b = new Thread(() -> ResLoader.nativeCommandEvent("BatteryChange", new String[] {"57", "true"},
                listener));
        a.start();
        b.start();
        a.join();
        b.join();
        driver.renderFrames(5);
        driver.stop();
        for (String call : CallRecorder.calls()) System.out.println(call);
    }
}
