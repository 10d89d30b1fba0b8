package jvmtest;

import co.quelm.extension.QMMethodHelper;
import com.wq.fyr.extra.ResLoader;
import com.wq.fyr.harness.CallRecorder;
import com.wq.fyr.harness.HostDriver;
import com.wq.fyr.harness.RecordingListener;
import java.io.File;
import java.util.Arrays;
import java.util.List;

/**
 * Tasks through the natives and back through the listeners: the reload replacement, one task
 * per frame, commands and battery, screenshots, the two tasks the host cannot queue (built
 * directly), the cache purges, a listener that lacks methods, and codes kept out of the log.
 */
public final class TaskQueueTest {
    private static List<String> calls(String prefix) {
        return CallRecorder.calls().stream().filter(c -> c.startsWith(prefix)).toList();
    }

    private static long logCount(String text) {
        return Arrays.stream(Host.logLines()).filter(l -> l.contains(text)).count();
    }

    public static void main(String[] args) {
        Check.main("TaskQueueTest", () -> {
            Host.load();
            Host.startLogCapture();
            HostDriver driver = new HostDriver();
            driver.init(new RecordingListener("init"), 1080, 1920);
            Check.equal("[1080.0, 1920.0]", Arrays.toString(Host.frameSize()), "portrait frame kept as given");
            driver.renderFrames(2);

            // Through the natives the second reload already removes the first.
            long replaced = Host.replacedTaskCount();
            ResLoader.nativeLoadResDirAsyc("/A", "false", new RecordingListener("A"));
            ResLoader.nativeCommandEvent("Noop", new String[0], new RecordingListener("N"));
            ResLoader.nativeLoadResDirAsyc("/B", "false", new RecordingListener("B"));
            Check.equal("[0, 1]", Arrays.toString(Host.pendingTaskTypes()), "A replaced by B");
            ResLoader.nativeLoadResDirAsyc("/C", "false", new RecordingListener("C"));
            Check.equal("[0, 1]", Arrays.toString(Host.pendingTaskTypes()), "B replaced by C");
            Check.equal("/C", Host.pendingTaskParam(1, "path"), "C waits");
            Check.equal(replaced + 2, Host.replacedTaskCount(), "two replaced");
            driver.renderFrames(1);
            Check.equal(List.of("N.onCommandStart", "N.onCommandEnd"), calls("N."), "first frame: the command");
            Check.equal(List.of(), calls("C."), "C waits for the next frame");
            driver.renderFrames(1);
            Check.equal(List.of("C.onReplaceStart", "C.onReplaceEnd", "C.onReplaceEnd /C"), calls("C."), "C ran");
            Check.equal(List.of(), calls("A."), "A never called");
            Check.equal(List.of(), calls("B."), "B never called");

            // Three tasks, three frames, in order; an unknown command still starts and ends.
            RecordingListener t = new RecordingListener("T");
            for (String name : new String[] {"one", "two", "Command_Unknown"}) {
                ResLoader.nativeCommandEvent(name, new String[0], t);
            }
            for (int frame = 1; frame <= 3; frame++) {
                driver.renderFrames(1);
                Check.equal(frame * 2, calls("T.").size(), "one task in frame " + frame);
            }

            // Battery reports.
            String[][] battery = {{"57", "true", "57", "true"}, {"57", "0", "57", "false"}, {"9", "false", "9", "false"},
                    {"40", "", "40", "false"}, {"41", "yes", "41", "true"}};
            for (String[] row : battery) {
                ResLoader.nativeCommandEvent("BatteryChange", new String[] {row[0], row[1]}, null);
                driver.renderFrames(1);
                Check.equal(Integer.parseInt(row[2]), Host.batteryLevel(), "level " + row[0]);
                Check.equal(Boolean.parseBoolean(row[3]), Host.isCharging(), "charging '" + row[1] + "'");
            }

            // Two screenshots, one success; an unknown extension and an unwritable directory are logged.
            File out = new File(System.getProperty("themecore.output"));
            out.mkdirs();
            File png = new File(out, "shot.png");
            File jpg = new File(out, "shot.JPEG");
            png.delete();
            jpg.delete();
            RecordingListener s = new RecordingListener("S");
            ResLoader.nativeScreenShoot(new String[] {png.getPath(), jpg.getPath()}, s);
            driver.renderFrames(1);
            Check.that(png.length() > 0 && jpg.length() > 0, "both pictures written");
            Check.equal(List.of("S.onScreenShootSuccess"), calls("S."), "one success");
            File bad = new File(out, "shot.bmp");
            ResLoader.nativeScreenShoot(new String[] {bad.getPath(), "/proc/no/such/dir/x.png"}, s);
            driver.renderFrames(1);
            Check.that(!bad.exists(), "no picture of an unknown format");
            Check.equal(2, calls("S.").size(), "success still reported once per task");
            Check.equal(1L, logCount("unknown picture format"), "unknown format logged");
            Check.equal(1L, logCount("directory not writable"), "unwritable directory logged");
            String[] leftovers = out.list((dir, name) -> name.contains(".tmp"));
            Check.equal(0, leftovers == null ? 0 : leftovers.length, "no temporary files left");

            // Type 2 and 6 have no native; built directly. Type 2 with a view restores GL state.
            int posts = Host.foregroundPosts();
            Host.queueTask(2, 720, 1280);
            driver.renderFrames(1);
            Check.equal(posts + 1, Host.foregroundPosts(), "surface task restores and posts foreground");
            Check.equal("[1080.0, 1920.0]", Arrays.toString(Host.frameSize()), "existing view keeps its frame");
            ResLoader.nativeCommandEvent("Command_Clear", new String[0], null);
            driver.renderFrames(2);
            int stack = Host.sceneStackSize();
            Host.queueTask(6, 0, 0);
            driver.renderFrames(2);
            Check.equal(stack - 1, Host.sceneStackSize(), "release task pops the scene");
            Check.equal(1L, logCount("cache purge A"), "purge A by Command_Clear");
            Check.equal(1L, logCount("cache purge B: director, animations, sprite frames, textures, shaders, files, "
                    + "textures, touch effects"), "purge B by the release task");
            ResLoader.nativeLoadResDirAsyc("/R", "true", null);
            driver.renderFrames(1);
            Check.equal(2L, logCount("cache purge B"), "purge B by a reload with release");

            // A listener without some methods: those calls are skipped, the work is done.
            PartialListener partial = new PartialListener();
            ResLoader.nativeCommandEvent("BatteryChange", new String[] {"77", "1"}, partial);
            ResLoader.nativeLoadResDirAsyc("/P", "false", partial);
            driver.renderFrames(2);
            Check.equal(List.of("partial.onCommandStart", "partial.onReplaceEnd /P"), calls("partial."),
                    "present methods called");
            Check.equal(77, Host.batteryLevel(), "work done without the end callback");

            // Codes the host hands out never reach the log.
            QMMethodHelper.setStoredCodes("147852369", "8642");
            Check.equal("8642", Host.runMethodGetString("getPasswordN"), "PIN from the host");
            Check.equal("147852369", Host.runMethodGetString("getPasswordL"), "pattern from the host");
            Check.that(Host.runMethodGetBoolean("isNumberExists"), "PIN exists");
            Check.equal(0L, logCount("8642") + logCount("147852369"), "no code in the log");
            driver.stop();
        });
    }
}
