/*
 * Turns calls from Java into native work along two paths. The ResLoader natives that do something
 * copy their arguments into a CTaskInfo and queue it on CTaskManager, so they return without
 * waiting for the work, and its outcome reaches Java through the listener, where one is given. The
 * renderer and wallpaper natives call RendererHost or TextureExport directly on the calling
 * thread. Strings and arrays are copied into C++ values first, since JNI local references are not
 * valid after the native returns.
 */
#include "core/host/JniEntryPoints.h"

#include "core/host/CTaskInfo.h"
#include "core/host/CTaskManager.h"
#include "core/host/RendererHost.h"
#include "core/host/detail/TextureExport.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Time.h"

#include <string>
#include <utility>
#include <vector>

using eng::JniHelper;

namespace {

std::string text(JNIEnv* env, jstring value) {
    return JniHelper::jstring2string(env, value);
}

// The task is complete before it is handed over, and its only reference moves into the queue:
// the host thread never touches it, nor its reference count, again.
void enqueue(eng::RefPtr<CTaskInfo>&& task) {
    CTaskManager::shareTaskManager()->addTask(std::move(task));
}

// Copies a Java int array into a vector of the same length. A null array gives an empty vector,
// and the touch handlers then see no points, as RendererHost cuts ids and coordinates to the
// shortest list.
std::vector<int> intArray(JNIEnv* env, jintArray array) {
    std::vector<int> result;
    if (!array) return result;
    result.resize(static_cast<std::size_t>(env->GetArrayLength(array)));
    if (!result.empty()) env->GetIntArrayRegion(array, 0, static_cast<jsize>(result.size()), result.data());
    // A Java exception left pending here would make most later JNI calls on this thread illegal.
    JniHelper::clearException(env, "int[] argument");
    return result;
}

std::vector<float> floatArray(JNIEnv* env, jfloatArray array) {
    std::vector<float> result;
    if (!array) return result;
    result.resize(static_cast<std::size_t>(env->GetArrayLength(array)));
    if (!result.empty()) env->GetFloatArrayRegion(array, 0, static_cast<jsize>(result.size()), result.data());
    JniHelper::clearException(env, "float[] argument");
    return result;
}

}  // namespace

extern "C" {

// The Java runtime calls this while it loads the library, before the natives below can be called.
// The VM is stored because a JNIEnv belongs to one thread, and code on another thread needs the VM
// to get its own.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT int64_t getCurrentTime() {
    return eng::time::wallClockMillis();
}

// --- ResLoader task natives ------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeCommandEvent(JNIEnv* env, jobject,
                                                                          jstring command,
                                                                          jobjectArray params,
                                                                          jobject listener) {
    std::string commandText = text(env, command);
    std::vector<std::string> paramTexts = JniHelper::stringArray(env, params);
    // The task starts with one reference, held here until enqueue moves it away; nothing may use
    // the local variable after that line.
    eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
    task->setType(kTaskType_Command);
    task->setString("command", std::move(commandText));
    task->setStringArray("params", std::move(paramTexts));
    task->setListener(env, listener);
    enqueue(std::move(task));
}

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeLoadResDirAsyc(JNIEnv* env, jobject,
                                                                            jstring path, jstring release,
                                                                            jobject listener) {
    std::string pathText = text(env, path);
    std::string releaseText = text(env, release);
    eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
    // The queue treats this type specially: a reload still waiting is replaced by a newer one and
    // its listener is then dropped without a callback, so Java cannot count on an answer to each
    // call.
    task->setType(kTaskType_ReloadSence);
    task->setString("path", std::move(pathText));
    task->setString("release", std::move(releaseText));
    task->setListener(env, listener);
    enqueue(std::move(task));
}

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeScreenShoot(JNIEnv* env, jobject,
                                                                         jobjectArray paths,
                                                                         jobject listener) {
    std::vector<std::string> pathTexts = JniHelper::stringArray(env, paths);
    eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
    task->setType(kTaskType_ScreenShoot);
    task->setStringArray("path", std::move(pathTexts));
    task->setListener(env, listener);
    enqueue(std::move(task));
}

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeLoadResDirAsycToUnLock(JNIEnv* env, jobject,
                                                                                    jstring path,
                                                                                    jstring getnew,
                                                                                    jint locktype) {
    std::string pathText = text(env, path);
    std::string getNewText = text(env, getnew);
    eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
    task->setType(kTaskType_ReloadUnlockSence);
    task->setString("path", std::move(pathText));
    task->setString("getnew", std::move(getNewText));
    // The number becomes decimal text, as 2 becomes "2", so it is stored through setString like
    // the other fields.
    task->setString("locktype", std::to_string(static_cast<int>(locktype)));
    // This native has no listener parameter, so Java gets no callback for the task.
    enqueue(std::move(task));
}

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeChangeFontInfo(
    JNIEnv* env, jobject, jstring content, jstring fontSize, jstring fontName, jstring fontColor,
    jstring actionPath, jstring x, jstring y, jobject listener) {
    // Each key sits beside its own argument, since seven jstrings in a row are easy to swap
    // without a compiler error.
    const std::pair<const char*, jstring> fields[] = {{"content", content},
                                                      {"fontSize", fontSize},
                                                      {"fontName", fontName},
                                                      {"fontColor", fontColor},
                                                      {"actionPath", actionPath},
                                                      {"x", x},
                                                      {"y", y}};
    eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
    task->setType(kTaskType_ChangeFontInfo);
    for (const auto& [key, value] : fields) task->setString(key, text(env, value));
    task->setListener(env, listener);
    enqueue(std::move(task));
}

// Kept for hosts that still call them; nothing to do.
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeLoadResZipAsyc(JNIEnv*, jobject, jstring,
                                                                            jstring, jobject) {}
// An empty body still has to be exported: Java finds a native by its symbol name and throws
// UnsatisfiedLinkError when a call finds none.
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeRemoveSprites(JNIEnv*, jobject) {}
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeAddSpritesByResDir(JNIEnv*, jobject, jstring) {}
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeAddSpritesByResZip(JNIEnv*, jobject, jstring) {}
JNIEXPORT void JNICALL Java_com_wq_fyr_extra_ResLoader_nativeOnExit(JNIEnv*, jobject) {}

// --- The engine's renderer ---------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jobject listener,
                                                                        jint width, jint height) {
    // Runs at once on the calling thread, which on Android needs an EGL context current. When the
    // director has no view yet, the sides are put in portrait order, so 1920 by 1080 becomes a
    // frame of 1080 by 1920; with a view already there, the GL resources are reloaded and width
    // and height are not used. The listener is handed on last.
    RendererHost::init(listener, width, height);
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    RendererHost::render();
}

JNIEXPORT jboolean JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeRenderIfNeeded(JNIEnv*, jclass) {
    return RendererHost::renderIfNeeded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeNextFrameDelayMillis(JNIEnv*, jclass) {
    // The delay is rounded down to whole milliseconds, so 0.0125 s gives 12, and is capped at
    // kIdleMillisMax, which is also the answer when nothing animates.
    return static_cast<jlong>(RendererHost::nextFrameDelayMillis());
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    RendererHost::pause();
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    RendererHost::resume();
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                jfloat x, jfloat y) {
    RendererHost::touchesBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
    // The three arrays belong together by index. RendererHost keeps only the complete entries: 3
    // ids with 2 xs and 3 ys move two touches.
    RendererHost::touchesMove(intArray(env, ids), floatArray(env, xs), floatArray(env, ys));
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                              jfloat x, jfloat y) {
    RendererHost::touchesEnd(id, x, y);
}

JNIEXPORT void JNICALL Java_com_wq_fyr_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                 jintArray ids,
                                                                                 jfloatArray xs,
                                                                                 jfloatArray ys) {
    // Cancel takes arrays as a move does, so one call can end several touches; the same cut to the
    // shortest list applies.
    RendererHost::touchesCancel(intArray(env, ids), floatArray(env, xs), floatArray(env, ys));
}

// --- The wallpaper service ---------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_support_QMGLWallpaperService_nativeRenderToTexture(JNIEnv*,
                                                                                                jclass) {
    // This native returns void, so no texture name reaches Java from here.
    TextureExport::renderToTexture();
}

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_support_QMGLWallpaperService_nativeAttachEGLImageKHR(JNIEnv*,
                                                                                                  jclass) {
    TextureExport::attachImage();
}

JNIEXPORT void JNICALL Java_com_wq_fyr_extra_support_QMGLWallpaperService_nativeDestroyEGLImageKHR(JNIEnv*,
                                                                                                   jclass) {
    TextureExport::destroyImage();
}

}  // extern "C"
