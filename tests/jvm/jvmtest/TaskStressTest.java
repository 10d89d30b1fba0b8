package jvmtest;

import com.wq.fyr.extra.OnNativeCallbackListener;
import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.locks.LockSupport;

/**
 * 16 host threads queue 10,000 tasks each, of every kind the host sends, through the natives
 * while the render thread draws: every command runs exactly once with both callbacks, every
 * screenshot task reports once, every wallpaper reload either runs completely or was replaced, the
 * scene stack never holds more than a wallpaper and one scene over it, and the run leaves no engine
 * object or texture behind. Half the threads flood the queue, half send as things happen.
 */
public final class TaskStressTest {
    private static final int THREADS = 16;
    private static final int TASKS = 10_000;
    private static final int MAX_SCENES = 2;
    /** What a pacing thread lets wait before it sends its next task. */
    private static final int PACED_BACKLOG = 16;
    /** Font changes build a label each: a bounded number of them. */
    private static final int FONT_EVERY = 500;

    enum Kind { BATTERY, UNKNOWN, WALLPAPER, LOCK, UNLOCK_TYPE, CLEAR, SCREENSHOT, RELEASE, FONT }

    private static final Kind[] CYCLE = {Kind.BATTERY, Kind.UNKNOWN, Kind.WALLPAPER, Kind.BATTERY, Kind.LOCK,
        Kind.WALLPAPER, Kind.CLEAR, Kind.SCREENSHOT, Kind.UNLOCK_TYPE, Kind.BATTERY, Kind.LOCK, Kind.RELEASE};

    static Kind kindOf(int i) {
        return i % FONT_EVERY == FONT_EVERY - 1 ? Kind.FONT : CYCLE[i % CYCLE.length];
    }

    /** Counts each callback of one task. */
    static final class Counter implements OnNativeCallbackListener {
        final AtomicInteger start = new AtomicInteger();
        final AtomicInteger end = new AtomicInteger();
        final AtomicInteger endPath = new AtomicInteger();
        final AtomicInteger shots = new AtomicInteger();
        final AtomicInteger fonts = new AtomicInteger();

        @Override
        public void onCommandStart() {
            start.incrementAndGet();
        }

        @Override
        public void onCommandEnd() {
            end.incrementAndGet();
        }

        @Override
        public void onReplaceStart() {
            start.incrementAndGet();
        }

        @Override
        public void onReplaceEnd() {
            end.incrementAndGet();
        }

        @Override
        public void onReplaceEnd(String path) {
            endPath.incrementAndGet();
        }

        @Override
        public void onScreenShootSuccess() {
            shots.incrementAndGet();
        }

        @Override
        public void onChangeFontSuess(String x, String y) {
            fonts.incrementAndGet();
        }

        int total() {
            return start.get() + end.get() + endPath.get() + shots.get() + fonts.get();
        }
    }

    static void send(int thread, int i, Counter listener) {
        String tag = thread + "-" + i;
        switch (kindOf(i)) {
            case BATTERY -> ResLoader.nativeCommandEvent("BatteryChange",
                    new String[] {Integer.toString(i % 101), i % 2 == 0 ? "true" : "0"}, listener);
            case UNKNOWN -> ResLoader.nativeCommandEvent("Command_" + tag, new String[0], listener);
            case WALLPAPER -> ResLoader.nativeLoadResDirAsyc("/none/" + tag, i % 3 == 0 ? "true" : "false", listener);
            case LOCK -> ResLoader.nativeLoadResDirAsycToUnLock("/none/" + tag, i % 3 == 0 ? "false" : "true", i % 4);
            case UNLOCK_TYPE -> ResLoader.nativeCommandEvent("Command_Change_UnlockType",
                    new String[] {Integer.toString(i % 4)}, listener);
            case CLEAR -> ResLoader.nativeCommandEvent("Command_Clear", new String[0], listener);
            case SCREENSHOT -> ResLoader.nativeScreenShoot(new String[0], listener);
            // The host has no native for the release task.
            case RELEASE -> Host.queueTask(6, 0, 0);
            case FONT -> ResLoader.nativeChangeFontInfo("text " + tag, "24", "", "", "", "0.5", "0.5", listener);
        }
    }

    /** A wallpaper with a new lock screen over it; then the engine objects and textures alive. */
    static long[] settle(HostDriver driver) {
        // The label factory is made by the first font change and lives on.
        ResLoader.nativeChangeFontInfo("settle", "24", "", "", "", "0.5", "0.5", null);
        ResLoader.nativeLoadResDirAsycToUnLock("/none/lock", "true", 2);
        ResLoader.nativeLoadResDirAsyc("/none/wallpaper", "true", null);
        ResLoader.nativeLoadResDirAsycToUnLock("/none/lock", "true", 2);
        driver.renderFrames(8);
        long[] footprint = new long[2];
        driver.runOnRenderThread(() -> {
            footprint[0] = Host.liveObjectCount();
            footprint[1] = Host.liveTextureCount();
        });
        return footprint;
    }

    public static void main(String[] args) {
        Check.main("TaskStressTest", () -> {
            Host.load();
            // Reloads of roots that do not exist write error lines: a million of them would
            // bury the test's own output.
            Host.quietLog();
            long began = System.nanoTime();
            // A small surface: the frames are not what is under test here.
            HostDriver driver = new HostDriver();
            driver.init(new RecordingListener("init"), 90, 160);
            // Every kind once first: what the engine makes on first use is not left over by the run.
            for (int i = 0; i < FONT_EVERY; i++) {
                send(THREADS, i, new Counter());
                driver.renderFrames(1);
            }
            long[] before = settle(driver);
            long replacedBefore = Host.replacedTaskCount();
            AtomicInteger largestStack = new AtomicInteger();
            driver.setFrameHook(() -> largestStack.accumulateAndGet(Host.sceneStackSize(), Math::max));
            driver.setFreeRunning(true);

            Counter[][] perThread = new Counter[THREADS][TASKS];
            for (int t = 0; t < THREADS; t++) {
                for (int i = 0; i < TASKS; i++) perThread[t][i] = new Counter();
            }
            List<Thread> producers = new ArrayList<>();
            for (int t = 0; t < THREADS; t++) {
                final int thread = t;
                final boolean floods = t % 2 == 0;
                producers.add(new Thread(() -> {
                    for (int i = 0; i < TASKS; i++) {
                        while (!floods && Host.pendingTaskCount() > PACED_BACKLOG) LockSupport.parkNanos(100_000);
                        send(thread, i, perThread[thread][i]);
                    }
                }));
            }
            for (Thread p : producers) p.start();
            for (Thread p : producers) p.join();
            long deadline = System.currentTimeMillis() + 240_000;
            while (Host.pendingTaskCount() > 0 && System.currentTimeMillis() < deadline) Thread.sleep(5);
            long drained = System.nanoTime();
            driver.setFreeRunning(false);
            driver.renderFrames(2);
            driver.setFrameHook(null);
            System.out.printf("queue worked off after %.1f s, %d frames%n", (drained - began) / 1e9,
                    driver.framesRendered());
            Check.equal(0, Host.pendingTaskCount(), "queue worked off");

            int ran = 0;
            int dropped = 0;
            for (int t = 0; t < THREADS; t++) {
                for (int i = 0; i < TASKS; i++) {
                    Counter c = perThread[t][i];
                    String what = kindOf(i) + " task " + t + "-" + i;
                    switch (kindOf(i)) {
                        case BATTERY, UNKNOWN, UNLOCK_TYPE, CLEAR -> Check.that(
                                c.start.get() == 1 && c.end.get() == 1 && c.total() == 2, what + " ran exactly once");
                        case SCREENSHOT -> Check.that(c.shots.get() == 1 && c.total() == 1, what + " reported once");
                        case FONT -> Check.that(c.fonts.get() <= 1 && c.total() == c.fonts.get(), what + " at most once");
                        case WALLPAPER -> {
                            if (c.start.get() == 1 && c.end.get() == 1 && c.endPath.get() == 1 && c.total() == 3) {
                                ran++;
                            } else if (c.total() == 0) {
                                dropped++;
                            } else {
                                throw new AssertionError(what + " got only part of its callbacks");
                            }
                        }
                        case LOCK, RELEASE -> Check.equal(0, c.total(), what + " has no listener");
                    }
                }
            }
            Check.equal((long) dropped, Host.replacedTaskCount() - replacedBefore, "every dropped reload was replaced");
            Check.that(ran >= 1, "reloads ran");
            // Lock screens and clears ran over wallpapers, and never two of them at once.
            Check.equal(MAX_SCENES, largestStack.get(), "largest scene stack");

            long[] after = settle(driver);
            Check.equal(before[0], after[0], "engine objects after the run");
            Check.equal(before[1], after[1], "textures after the run");
            System.out.printf("%d tasks from %d threads in %.1f s: %d frames, %d reloads ran, %d replaced,"
                    + " largest scene stack %d%n", THREADS * TASKS, THREADS, (System.nanoTime() - began) / 1e9,
                    driver.framesRendered(), ran, dropped, largestStack.get());
            driver.stop();
        });
    }
}
