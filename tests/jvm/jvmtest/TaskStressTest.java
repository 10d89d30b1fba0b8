package jvmtest;

import com.wq.fyr.extra.OnNativeCallbackListener;
import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * 16 host threads queue 1,000 tasks each while the render thread draws: every command runs
 * exactly once with both callbacks, every reload either runs completely or was replaced, and the
 * counts add up.
 */
public final class TaskStressTest {
    private static final int THREADS = 16;
    private static final int TASKS = 1000;
    private static final int RELOAD_EVERY = 8;

    /** Counts each callback of one task. */
    static final class Counter implements OnNativeCallbackListener {
        final AtomicInteger start = new AtomicInteger();
        final AtomicInteger end = new AtomicInteger();
        final AtomicInteger endPath = new AtomicInteger();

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
        public void onScreenShootSuccess() {}

        @Override
        public void onChangeFontSuess(String x, String y) {}
    }

    public static void main(String[] args) {
        Check.main("TaskStressTest", () -> {
            Host.load();
            // A small surface: the frames are not what is under test here.
            HostDriver driver = new HostDriver();
            driver.init(new RecordingListener("init"), 90, 160);
            long replacedBefore = Host.replacedTaskCount();
            driver.setFreeRunning(true);

            List<Counter> commands = new ArrayList<>();
            List<Counter> reloads = new ArrayList<>();
            Counter[][] perThread = new Counter[THREADS][TASKS];
            for (int t = 0; t < THREADS; t++) {
                for (int i = 0; i < TASKS; i++) {
                    perThread[t][i] = new Counter();
                    (i % RELOAD_EVERY == 0 ? reloads : commands).add(perThread[t][i]);
                }
            }
            List<Thread> producers = new ArrayList<>();
            for (int t = 0; t < THREADS; t++) {
                final int thread = t;
                producers.add(new Thread(() -> {
                    for (int i = 0; i < TASKS; i++) {
                        if (i % RELOAD_EVERY == 0) {
                            ResLoader.nativeLoadResDirAsyc("/t" + thread + "/" + i, "false", perThread[thread][i]);
                        } else {
                            ResLoader.nativeCommandEvent("Noop" + (i % 3), new String[] {"x"}, perThread[thread][i]);
                        }
                    }
                }));
            }
            for (Thread p : producers) p.start();
            for (Thread p : producers) p.join();
            long deadline = System.currentTimeMillis() + 240_000;
            while (Host.pendingTaskCount() > 0 && System.currentTimeMillis() < deadline) Thread.sleep(5);
            driver.setFreeRunning(false);
            driver.renderFrames(2);
            Check.equal(0, Host.pendingTaskCount(), "queue worked off");

            for (Counter c : commands) {
                Check.that(c.start.get() == 1 && c.end.get() == 1, "command ran exactly once");
            }
            int ran = 0;
            int dropped = 0;
            for (Counter c : reloads) {
                if (c.start.get() == 1 && c.end.get() == 1 && c.endPath.get() == 1) {
                    ran++;
                } else if (c.start.get() == 0 && c.end.get() == 0 && c.endPath.get() == 0) {
                    dropped++;
                } else {
                    throw new AssertionError("a reload got only part of its callbacks");
                }
            }
            Check.equal((long) dropped, Host.replacedTaskCount() - replacedBefore, "every dropped reload was replaced");
            Check.equal(reloads.size(), ran + dropped, "no reload lost");
            Check.that(ran >= 1, "the last reload ran");
            driver.stop();
        });
    }
}
