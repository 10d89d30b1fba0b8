// Test hooks for the JVM tests: the JniHelper round trip, queue inspection, log capture and the
// tasks no entry point queues. Built as its own library next to the real one, whose singletons
// it shares.
#include "core/host/CTaskManager.h"
#include "core/host/JniEntryPoints.h"
#include "core/host/RendererHost.h"
#include "core/services/CHostServices.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/Texture2D.h"

#include <jni.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using eng::JniHelper;
using eng::JniMethodInfo;

namespace {

// Guards g_logLines, which the log sink appends to on whichever thread logs while logLines copies
// it.
std::mutex g_logMutex;
std::vector<std::string> g_logLines;
// Atomic because the observer raises it and foregroundPosts reads it without taking the log mutex.
std::atomic<int> g_foregroundPosts{0};

// Depth-first search that tests the node itself before its children and returns the first match in
// child order. The node must not be null, since its children are read without a check; shownNode
// sees to that.
template <typename T>
T* findNode(eng::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (eng::Node* child : node->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

// Searches the running scene, and gives null both when no scene runs and when the scene holds no
// such node.
template <typename T>
T* shownNode() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    return running ? findNode<T>(running) : nullptr;
}

// Dot pitch and half a dot of the pattern grid, key pitch and half a key of the keypad.
constexpr float kDotPitch = 253, kDotCentre = 71.5f;
// The 0 key has a row of its own: its corner lies 243.2 below the bottom row's, slightly more than
// one key pitch.
constexpr float kKeyPitch = 233, kKeyCentre = 100, kZeroKeyY = -243.2f;

// Puts the separator before each part except the first, so {"a", "b"} becomes "a|b" and an empty
// list becomes "". nativeRoundTrip relies on that empty result to report success.
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) out += (k ? "|" : "") + parts[k];
    return out;
}

// Returns false when the lookup fails or the Java method throws. The environment comes from the
// lookup, not from a parameter, so the function also works on a thread that was handed no JNIEnv.
// The argument's local reference is deleted by hand, because a native thread has no returning Java
// call to free it.
bool callStaticString(const char* className, const char* method, const std::string& text) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, className, method, "(Ljava/lang/String;)V")) return false;
    jstring argument = JniHelper::newString(info.env, text);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, argument);
    // Cleared straight after the call, as few JNI functions may be used while an exception is
    // pending.
    const bool thrown = JniHelper::clearException(info.env, method);
    JniHelper::deleteLocalRef(info.env, argument);
    JniHelper::release(info);
    return !thrown;
}

}  // namespace

extern "C" {

// Receives a Java string with NUL, accents, CJK and a character beyond U+FFFF; calls a static and
// an instance method with strings; looks up a missing class and a missing method; calls Java from a
// thread the VM does not know. Returns "" when all went right, else what failed.
JNIEXPORT jstring JNICALL Java_jvmtest_JniHelperTest_nativeRoundTrip(JNIEnv* env, jclass, jobject target,
                                                                     jstring text) {
    std::vector<std::string> failures;
    // The explicit length keeps the text from ending at its NUL: 1 + 1 + 2 + 3 + 4 = 11 bytes for
    // the five characters.
    const std::string expected("A\0\xC3\xA9\xE5\x91\xA8\xF0\x9F\x98\x80", 11);
    const std::string got = JniHelper::jstring2string(env, text);
    if (got != expected) failures.push_back("jstring2string gave " + std::to_string(got.size()) + " bytes");

    if (!callStaticString("jvmtest/JniHelperTest", "onStatic",
                          "\xE5\x91\xA8\xE4\xB8\x89 12\xE6\x9C\x88 \xF0\x9F\x98\x80"))
        failures.push_back("static call");

    JniMethodInfo info;
    if (JniHelper::getObjectMethodInfo(info, target, "onInstance",
                                       "(Ljava/lang/String;)Ljava/lang/String;")) {
        jstring argument = JniHelper::newString(env, "caf\xC3\xA9");
        auto reply = static_cast<jstring>(env->CallObjectMethod(target, info.methodID, argument));
        // The exception has to be cleared before the reply is converted, because that needs
        // further JNI calls.
        if (JniHelper::clearException(env, "onInstance")) failures.push_back("instance call threw");
        if (JniHelper::jstring2string(env, reply) != "caf\xC3\xA9!") failures.push_back("instance reply");
        JniHelper::deleteLocalRef(env, argument);
        JniHelper::deleteLocalRef(env, reply);
        JniHelper::release(info);
    } else {
        failures.push_back("instance lookup");
    }

    JniMethodInfo missing;
    if (JniHelper::getStaticMethodInfo(missing, "jvmtest/NoSuchClass", "onStatic", "(Ljava/lang/String;)V"))
        failures.push_back("missing class found");
    // A failed JNI lookup leaves a Java exception pending, which would surface in later calls. The
    // helper must have cleared it, so this is checked after each kind of failed lookup.
    if (env->ExceptionCheck()) failures.push_back("exception left after missing class");
    if (JniHelper::getStaticMethodInfo(missing, "jvmtest/JniHelperTest", "noSuchMethod", "()V"))
        failures.push_back("missing method found");
    if (env->ExceptionCheck()) failures.push_back("exception left after missing method");
    if (JniHelper::getObjectMethodInfo(missing, target, "noSuchMethod", "()V"))
        failures.push_back("missing instance method found");
    if (env->ExceptionCheck()) failures.push_back("exception left after missing instance method");

    bool threadCalled = false;
    std::thread worker(
        [&] { threadCalled = callStaticString("jvmtest/JniHelperTest", "onThread", "worker"); });
    // The join makes the worker's write visible here, so a plain bool is enough.
    worker.join();
    if (!threadCalled) failures.push_back("call from a native thread");

    return JniHelper::newString(env, join(failures));
}

JNIEXPORT jint JNICALL Java_jvmtest_Host_pendingTaskCount(JNIEnv*, jclass) {
    return static_cast<jint>(CTaskManager::shareTaskManager()->pendingTaskCount());
}

// Lists the types in the order pendingTasks gives them; an empty queue yields an empty array, not
// null.
JNIEXPORT jintArray JNICALL Java_jvmtest_Host_pendingTaskTypes(JNIEnv* env, jclass) {
    std::vector<jint> types;
    for (const auto& task : CTaskManager::shareTaskManager()->pendingTasks())
        types.push_back(task->getType());
    jintArray result = env->NewIntArray(static_cast<jsize>(types.size()));
    // Skipped for an empty vector, whose data() may be null.
    if (!types.empty()) env->SetIntArrayRegion(result, 0, static_cast<jsize>(types.size()), types.data());
    return result;
}

// An index outside the queue gives null. Otherwise a non-empty array under the key is returned
// joined with "|", and failing that the string under the key.
JNIEXPORT jstring JNICALL Java_jvmtest_Host_pendingTaskParam(JNIEnv* env, jclass, jint index, jstring key) {
    // Held by value, so the range check and the access below use the same list even if the queue
    // changes meanwhile.
    const auto tasks = CTaskManager::shareTaskManager()->pendingTasks();
    if (index < 0 || static_cast<std::size_t>(index) >= tasks.size()) return nullptr;
    const std::string name = JniHelper::jstring2string(env, key);
    const CTaskInfo& task = *tasks[static_cast<std::size_t>(index)];
    const std::string value =
        task.arrayForKey(name).empty() ? task.stringForKey(name) : join(task.arrayForKey(name));
    return JniHelper::newString(env, value);
}

JNIEXPORT jlong JNICALL Java_jvmtest_Host_replacedTaskCount(JNIEnv*, jclass) {
    return static_cast<jlong>(CTaskManager::shareTaskManager()->replacedTaskCount());
}

// Gives width and height, or two zeros while the director has no view.
JNIEXPORT jfloatArray JNICALL Java_jvmtest_Host_frameSize(JNIEnv* env, jclass) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    const jfloat size[2] = {view ? view->getFrameSize().width : 0, view ? view->getFrameSize().height : 0};
    jfloatArray result = env->NewFloatArray(2);
    env->SetFloatArrayRegion(result, 0, 2, size);
    return result;
}

JNIEXPORT jint JNICALL Java_jvmtest_Host_delegatesCreated(JNIEnv*, jclass) {
    return RendererHost::delegatesCreated();
}

JNIEXPORT jdouble JNICALL Java_jvmtest_Host_animationInterval(JNIEnv*, jclass) {
    return eng::Director::getInstance()->getAnimationInterval();
}

JNIEXPORT jboolean JNICALL Java_jvmtest_Host_isAnimating(JNIEnv*, jclass) {
    return eng::Director::getInstance()->isAnimating() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_jvmtest_Host_totalFrames(JNIEnv*, jclass) {
    return static_cast<jlong>(eng::Director::getInstance()->getTotalFrames());
}

JNIEXPORT jint JNICALL Java_jvmtest_Host_sceneStackSize(JNIEnv*, jclass) {
    return static_cast<jint>(eng::Director::getInstance()->getSceneStackSize());
}

JNIEXPORT jlong JNICALL Java_jvmtest_Host_liveObjectCount(JNIEnv*, jclass) {
    return static_cast<jlong>(eng::Ref::liveObjectCount());
}

JNIEXPORT jint JNICALL Java_jvmtest_Host_liveTextureCount(JNIEnv*, jclass) {
    return static_cast<jint>(eng::Texture2D::liveTextures().size());
}

// Render thread. Screen pixels from the top-left of a pattern dot (kind 0, code 0-8, 0-2 the top
// row) or of a keypad key (kind 1, digit 0-9) of the lock screen shown; null when it has none.
JNIEXPORT jfloatArray JNICALL Java_jvmtest_Host_unlockTarget(JNIEnv* env, jclass, jint kind, jint code) {
    eng::Node* layer = nullptr;
    eng::Vec2 local;
    if (kind == 0) {
        layer = shownNode<CCLinkingLayer>();
        // Codes count rows from the top while the layer's y grows upwards, so the row is flipped.
        // Code 1 gives i = 7, column 1 and row 2, hence the centre (253 + 71.5, 506 + 71.5) =
        // (324.5, 577.5).
        const int i = (2 - code / 3) * 3 + code % 3;
        local = eng::Vec2(static_cast<float>(i % 3) * kDotPitch + kDotCentre,
                          static_cast<float>(i / 3) * kDotPitch + kDotCentre);
    } else {
        layer = shownNode<CCNumberLayer>();
        // Digits 1 to 9 fill the rows from the top. Digit 5 gives i = 4, column 1 and row 1, so
        // its corner is (233, 233) and its centre (333, 333). Digit 0 would give -1, so it takes
        // its fixed position instead.
        const int i = code - 1;
        local = code == 0 ? eng::Vec2(kKeyPitch, kZeroKeyY)
                          : eng::Vec2(static_cast<float>(i % 3) * kKeyPitch,
                                      static_cast<float>(2 - i / 3) * kKeyPitch);
        local = local + eng::Vec2(kKeyCentre, kKeyCentre);
    }
    if (!layer) return nullptr;
    const eng::Vec2 world = layer->convertToWorldSpace(local);
    // World y grows upwards from the bottom and screen y downwards from the top, so y is
    // subtracted from the window height.
    const jfloat screen[2] = {world.x, eng::Director::getInstance()->getWinSize().height - world.y};
    jfloatArray result = env->NewFloatArray(2);
    env->SetFloatArrayRegion(result, 0, 2, screen);
    return result;
}

JNIEXPORT jint JNICALL Java_jvmtest_Host_batteryLevel(JNIEnv*, jclass) {
    return CTaskManager::shareTaskManager()->getBattaryLevel();
}

JNIEXPORT jboolean JNICALL Java_jvmtest_Host_isCharging(JNIEnv*, jclass) {
    return CTaskManager::shareTaskManager()->isCharging() ? JNI_TRUE : JNI_FALSE;
}

// Queues a task of any type with just a width and a height set. The move hands this function's
// reference to the manager, so the task must not be touched afterwards.
JNIEXPORT void JNICALL Java_jvmtest_Host_queueTask(JNIEnv*, jclass, jint type, jint width, jint height) {
    eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
    task->setType(type);
    task->setInteger("width", width);
    task->setInteger("height", height);
    CTaskManager::shareTaskManager()->addTask(std::move(task));
}

JNIEXPORT jlong JNICALL Java_jvmtest_Host_currentTime(JNIEnv*, jclass) {
    return static_cast<jlong>(getCurrentTime());
}

// Starts with an empty list of lines, but leaves g_foregroundPosts at its current value. The mutex
// is released before the level and sink change, because a message logged during the change may
// reach a sink that locks it, and a std::mutex cannot be locked twice by one thread.
JNIEXPORT void JNICALL Java_jvmtest_Host_startLogCapture(JNIEnv*, jclass) {
    {
        std::lock_guard lock(g_logMutex);
        g_logLines.clear();
    }
    eng::setLogLevel(eng::LogLevel::Debug);
    eng::setLogSink([](eng::LogLevel, std::string_view tag, std::string_view message) {
        std::lock_guard lock(g_logMutex);
        // The views are copied into strings because the text behind them need not outlive the
        // call.
        g_logLines.push_back(std::string(tag) + ": " + std::string(message));
    });
    // The counter's address serves as the observer's identity; the callback itself captures
    // nothing.
    eng::NotificationCenter::getInstance().addObserver(&g_foregroundPosts,
                                                       eng::NotificationCenter::kComeToForeground,
                                                       [](eng::Ref*) { g_foregroundPosts.fetch_add(1); });
}

// Swaps in a sink that discards everything. Lines captured earlier stay readable through logLines,
// and foreground posts are still counted.
JNIEXPORT void JNICALL Java_jvmtest_Host_quietLog(JNIEnv*, jclass) {
    eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
}

// Copies the lines under the lock and builds the Java array after releasing it, so threads that
// log do not wait for JNI work.
JNIEXPORT jobjectArray JNICALL Java_jvmtest_Host_logLines(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(g_logMutex);
        lines = g_logLines;
    }
    return JniHelper::newStringArray(env, lines);
}

JNIEXPORT jint JNICALL Java_jvmtest_Host_foregroundPosts(JNIEnv*, jclass) {
    return g_foregroundPosts.load();
}

JNIEXPORT jstring JNICALL Java_jvmtest_Host_runMethodGetString(JNIEnv* env, jclass, jstring action) {
    return JniHelper::newString(env,
                                CHostServices::runMethodGetString(JniHelper::jstring2string(env, action)));
}

JNIEXPORT jboolean JNICALL Java_jvmtest_Host_runMethodGetBoolean(JNIEnv* env, jclass, jstring action) {
    return CHostServices::runMethodGetBoolean(JniHelper::jstring2string(env, action)) ? JNI_TRUE : JNI_FALSE;
}

// Sends calls through the void host methods, with and without arguments. Nothing is returned, so
// the effects have to be observed on the Java side.
JNIEXPORT void JNICALL Java_jvmtest_Host_callEveryHostMethod(JNIEnv*, jclass) {
    CHostServices::runMethodGetVoid("end");
    CHostServices::runMethodGetVoid("Vibrate", {"a", "b"});
    CHostServices::runInsideMethodGetVoid("GOTO", {"weather"});
    for (const char* method : {"end", "gotoquelm", "Vibrate", "VibrateShake", "openDialog"})
        CHostServices::lockScreenAction(method);
    // A name outside the list above, to exercise an action that is not among the usual ones.
    CHostServices::lockScreenAction("noSuchAction");
    CHostServices::vantorOpenDialog();
    CHostServices::reflashPosistion(0.5f, 0.25f);
}

// False covers both a missing view and a failed recreation; the view is tested first, so nothing
// is called on null.
JNIEXPORT jboolean JNICALL Java_jvmtest_Host_recreateContext(JNIEnv*, jclass) {
    eng::GLView* view = RendererHost::getGLView();
    return view && view->recreateContext() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
