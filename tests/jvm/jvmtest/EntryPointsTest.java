package jvmtest;

import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.harness.CallRecorder;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;
import java.util.Arrays;

/**
 * The exported entry points: what each task native queues, the empty natives, the clock, and
 * the renderer init the first time (landscape sizes give a portrait frame) and again after a
 * new surface (no second delegate, GL restored, the host told again).
 */
public final class EntryPointsTest {
    public static void main(String[] args) {
        Check.main("EntryPointsTest", () -> {
            Host.load();
            Host.startLogCapture();
            RecordingListener listener = new RecordingListener("L1");

            // Queued before the engine runs: nothing executes them yet.
            ResLoader.nativeLoadResDirAsycToUnLock("/lock", "false", 3);
            ResLoader.nativeScreenShoot(new String[0], listener);
            ResLoader.nativeScreenShoot(new String[] {"a.png", null, "b.jpg"}, listener);
            ResLoader.nativeCommandEvent("Cmd", new String[] {"p", null, "q"}, listener);
            ResLoader.nativeChangeFontInfo("Hi", "0", "Arial", "#fff", "fade", "0.5", "0.25", listener);
            Check.equal("[4, 3, 3, 0, 5]", Arrays.toString(Host.pendingTaskTypes()), "queued types");
            Check.equal("3", Host.pendingTaskParam(0, "locktype"), "locktype as decimal text");
            Check.equal("false", Host.pendingTaskParam(0, "getnew"), "getnew");
            Check.equal("", Host.pendingTaskParam(1, "path"), "empty screenshot list");
            Check.equal("a.png|b.jpg", Host.pendingTaskParam(2, "path"), "null paths skipped");
            Check.equal("p|q", Host.pendingTaskParam(3, "params"), "null params skipped");
            Check.equal("#fff", Host.pendingTaskParam(4, "fontColor"), "font colour kept");
            Check.equal("0.25", Host.pendingTaskParam(4, "y"), "font y");

            ResLoader.nativeLoadResZipAsyc("x.zip", "true", listener);
            ResLoader.nativeRemoveSprites();
            ResLoader.nativeAddSpritesByResDir("/dir");
            ResLoader.nativeAddSpritesByResZip("y.zip");
            ResLoader.nativeOnExit();
            Check.equal(5, Host.pendingTaskCount(), "empty natives queue nothing");

            long before = System.currentTimeMillis();
            long now = Host.currentTime();
            long after = System.currentTimeMillis();
            Check.that(now >= before - 1 && now <= after + 1, "getCurrentTime in epoch milliseconds: " + now);

            HostDriver driver = new HostDriver();
            driver.init(listener, 1920, 1080);
            Check.equal("[1080.0, 1920.0]", Arrays.toString(Host.frameSize()), "portrait frame");
            Check.equal(1, Host.delegatesCreated(), "one delegate");
            Check.equal(1, CallRecorder.count("NativeCallbackCenter.onEngineInitialized L1"), "first init told");
            Check.that(Host.isAnimating(), "the loop runs after the launch");
            Check.equal(1, Host.sceneStackSize(), "launch runs an empty scene");

            driver.init(new RecordingListener("L2"), 1080, 1920);
            Check.equal(1, Host.delegatesCreated(), "no second delegate");
            Check.equal(1, CallRecorder.count("NativeCallbackCenter.onEngineInitialized L2"), "second init told");
            Check.equal(1, Host.foregroundPosts(), "come-to-foreground posted by the second init");
            Check.equal("[1080.0, 1920.0]", Arrays.toString(Host.frameSize()), "frame kept");
            String[] log = Host.logLines();
            Check.that(Arrays.asList(log).contains("RendererHost: render init with glsurfaceview"), "first init log");
            Check.that(Arrays.asList(log).contains("RendererHost: render init with default glsurfaceview"),
                    "second init log");

            driver.renderFrames(6);
            Check.equal(0, Host.pendingTaskCount(), "all worked off");
            Check.equal(2, CallRecorder.count("L1.onScreenShootSuccess"), "one success per screenshot task");
            Check.containsInOrder(CallRecorder.calls(), "L1.onCommandStart", "L1.onCommandEnd");
            driver.stop();
        });
    }
}
