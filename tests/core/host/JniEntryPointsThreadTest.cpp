// The exported task natives called from many host threads at once while the render thread
// works the queue off, through a small JNI environment of our own (strings, string arrays,
// global references and listener calls; no Java). Under ThreadSanitizer this sees any engine
// object, or reference count, that a host thread and the render thread both touch.
#include "TaskQueueFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

#include <jni.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern "C" {
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeCommandEvent(JNIEnv*, jobject, jstring,
                                                                          jobjectArray, jobject);
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeLoadResDirAsyc(JNIEnv*, jobject, jstring,
                                                                            jstring, jobject);
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeScreenShoot(JNIEnv*, jobject, jobjectArray,
                                                                         jobject);
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeLoadResDirAsycToUnLock(JNIEnv*, jobject, jstring,
                                                                                    jstring, jint);
}

namespace {

// Counting orders nothing between the threads, so that it cannot hide what the natives do.
constexpr std::memory_order kUnordered = std::memory_order_relaxed;

// The Java side as far as the natives and the listener calls need it. A jstring is a
// std::string the test owns, a String[] a std::vector<std::string>; the one listener object's
// global references and the calls made on it are counted.
struct FakeJava {
    JNINativeInterface_ functions{};
    JNIInvokeInterface_ invoke{};
    JNIEnv env{};
    JavaVM vm{};
    std::atomic<int> globalReferences{0};
    std::atomic<int> globalReferencesMade{0};
    std::atomic<int> listenerCalls{0};
    int listenerObject = 0;
    int listenerClass = 0;
    int method = 0;

    static FakeJava& of(JNIEnv*) { return instance(); }
    static FakeJava& instance() {
        static FakeJava java;
        return java;
    }

    FakeJava() {
        functions.GetStringUTFChars = [](JNIEnv*, jstring text, jboolean*) {
            return reinterpret_cast<const std::string*>(text)->c_str();
        };
        functions.GetStringUTFLength = [](JNIEnv*, jstring text) {
            return static_cast<jsize>(reinterpret_cast<const std::string*>(text)->size());
        };
        functions.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {};
        functions.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
        functions.ExceptionClear = [](JNIEnv*) {};
        functions.GetArrayLength = [](JNIEnv*, jarray array) {
            return static_cast<jsize>(reinterpret_cast<const std::vector<std::string>*>(array)->size());
        };
        functions.GetObjectArrayElement = [](JNIEnv*, jobjectArray array, jsize index) {
            const auto& texts = *reinterpret_cast<const std::vector<std::string>*>(array);
            return reinterpret_cast<jobject>(
                const_cast<std::string*>(&texts[static_cast<std::size_t>(index)]));
        };
        functions.DeleteLocalRef = [](JNIEnv*, jobject) {};
        functions.NewGlobalRef = [](JNIEnv* env, jobject object) {
            of(env).globalReferences.fetch_add(1, kUnordered);
            of(env).globalReferencesMade.fetch_add(1, kUnordered);
            return object;
        };
        functions.DeleteGlobalRef = [](JNIEnv* env, jobject) {
            of(env).globalReferences.fetch_sub(1, kUnordered);
        };
        functions.GetObjectClass = [](JNIEnv* env, jobject) {
            return reinterpret_cast<jclass>(&of(env).listenerClass);
        };
        functions.GetMethodID = [](JNIEnv* env, jclass, const char*, const char*) {
            return reinterpret_cast<jmethodID>(&of(env).method);
        };
        functions.CallVoidMethodV = [](JNIEnv* env, jobject, jmethodID, va_list) {
            of(env).listenerCalls.fetch_add(1);
        };
        functions.NewStringUTF = [](JNIEnv*, const char*) { return jstring{}; };
        env.functions = &functions;
        invoke.GetEnv = [](JavaVM*, void** env, jint) {
            *env = &instance().env;
            return JNI_OK;
        };
        vm.functions = &invoke;
    }

    jobject listener() { return reinterpret_cast<jobject>(&listenerObject); }
};

jstring jtext(const std::string& text) {
    return reinterpret_cast<jstring>(const_cast<std::string*>(&text));
}
jobjectArray jtexts(const std::vector<std::string>& texts) {
    return reinterpret_cast<jobjectArray>(const_cast<std::vector<std::string>*>(&texts));
}

class JniEntryPointsThreadTest : public TaskQueueFixture {
  protected:
    void SetUp() override {
        TaskQueueFixture::SetUp();
        eng::JniHelper::setJavaVM(&java().vm);
    }
    void TearDown() override {
        eng::JniHelper::setJavaVM(nullptr);
        TaskQueueFixture::TearDown();
    }
    static FakeJava& java() { return FakeJava::instance(); }
};

TEST_F(JniEntryPointsThreadTest, HostThreadsQueueThroughTheNativesWhileTheRenderThreadWorks) {
    constexpr int kThreads = 8;
    constexpr int kRoundsPerThread = 50;
    constexpr int kMaxSpins = 100000;
    const std::string battery = "BatteryChange", unknown = "Command_Nobody_Knows",
                      wallpaper = "/none/wallpaper", lockScreen = "/none/lock", no = "false", yes = "true";
    const std::vector<std::string> levels = {"57", "true"}, none;
    FakeJava& fake = java();
    const int referencesBefore = fake.globalReferences.load();
    const int madeBefore = fake.globalReferencesMade.load();
    const std::size_t replacedBefore = manager()->replacedTaskCount();

    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&] {
            // The log's lock would order every host thread after the render thread's last line,
            // and hide what the two threads touch unordered.
            eng::setThreadLogSilenced(true);
            JNIEnv* env = &fake.env;
            // As a host asks: one request, then more once the render thread is on it, so the
            // queue stays short and tasks are taken while their native has only just returned.
            // The wait orders nothing (a relaxed count, a bounded spin).
            const auto paced = [&](auto&& request) {
                const int before = fake.listenerCalls.load(kUnordered);
                request();
                for (int spin = 0; spin < kMaxSpins && fake.listenerCalls.load(kUnordered) == before; ++spin)
                    std::this_thread::yield();
            };
            for (int i = 0; i < kRoundsPerThread; ++i) {
                paced([&] {
                    Java_com_wq_fyr_extra_ResLoader_nativeCommandEvent(env, nullptr, jtext(battery),
                                                                       jtexts(levels), fake.listener());
                });
                paced([&] {
                    Java_com_wq_fyr_extra_ResLoader_nativeLoadResDirAsyc(env, nullptr, jtext(wallpaper),
                                                                         jtext(no), fake.listener());
                });
                paced([&] {
                    Java_com_wq_fyr_extra_ResLoader_nativeCommandEvent(env, nullptr, jtext(unknown),
                                                                       jtexts(none), fake.listener());
                });
                paced([&] {
                    Java_com_wq_fyr_extra_ResLoader_nativeScreenShoot(env, nullptr, jtexts(none),
                                                                      fake.listener());
                });
                if (i % 10 == 0)
                    Java_com_wq_fyr_extra_ResLoader_nativeLoadResDirAsycToUnLock(
                        env, nullptr, jtext(lockScreen), jtext(yes), 1);
            }
            producersDone.fetch_add(1);
        });
    }
    // The render thread: frames until every producer is done and the queue is empty.
    while (producersDone.load() < kThreads || manager()->pendingTaskCount() > 0) frame();
    for (std::thread& producer : producers) producer.join();
    frame();  // releases what the last reloads replaced

    // Every command and screenshot ran and called its listener; every reload ran or was replaced.
    const int commands = kThreads * kRoundsPerThread * 2;
    const int shots = kThreads * kRoundsPerThread;
    const int reloads = kThreads * kRoundsPerThread;
    const int replaced = static_cast<int>(manager()->replacedTaskCount() - replacedBefore);
    int commandCalls = 0, shotCalls = 0, reloadCalls = 0;
    for (const std::string& call : calls) {
        if (call.find(".onCommand") != std::string::npos) ++commandCalls;
        if (call.find(".onScreenShootSuccess") != std::string::npos) ++shotCalls;
        if (call.find(".onReplace") != std::string::npos) ++reloadCalls;
    }
    EXPECT_EQ(commandCalls, 2 * commands);
    EXPECT_EQ(shotCalls, shots);
    EXPECT_EQ(reloadCalls, 3 * (reloads - replaced));
    EXPECT_EQ(fake.listenerCalls.load(), commandCalls + shotCalls + reloadCalls);
    EXPECT_EQ(CTaskManager::shareTaskManager()->getBattaryLevel(), 57);
    // One listener reference per task with a listener, each deleted once, replaced ones too.
    EXPECT_EQ(fake.globalReferencesMade.load() - madeBefore, commands + shots + reloads);
    EXPECT_EQ(fake.globalReferences.load(), referencesBefore);
}

}  // namespace
