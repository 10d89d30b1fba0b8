#include "core/host/CTaskManager.h"

#include "core/host/AppDelegate.h"
#include "core/host/HelloWorld.h"
#include "core/host/HostCaches.h"
#include "core/host/RendererHost.h"
#include "core/host/SceneBridge.h"
#include "core/host/Screenshot.h"
#include "engine/Director.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/JniHelper.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kTag = "TaskManager";
constexpr float kDefaultFontSize = 48;

// Null becomes the empty text, so the font change gets a valid pointer for each parameter the host
// left out.
const char* text(eng::String* value) {
    return value ? value->getString().c_str() : "";
}

// Gives null when there is no list or the entry is not a String, so callers need only one check.
eng::String* stringAt(eng::Array* params, std::size_t index) {
    return params ? dynamic_cast<eng::String*>(params->objectAtIndex(index)) : nullptr;
}

// The host sends the charging flag as free text.
bool chargingFromText(const std::string& value) {
    return !(value.empty() || value == "0" || value == "false");
}

// Scenes put over the wallpaper carry this mark as their user data: it goes with the scene, so
// no pointer kept here can outlive it or be mistaken for a new scene at the same address.
char g_overlayMark;

void markOverlay(eng::Scene* scene) {
    scene->setUserData(&g_overlayMark);
}

// Only the address of the mark counts, not its value. A scene with no user data, or with other
// data, is not an overlay.
bool isOverlay(const eng::Scene* scene) {
    return scene->getUserData() == &g_overlayMark;
}

std::string floatToText(float value) {
    // Rounds to two decimals, 0.256 giving "0.26". The largest float takes 43 characters with its
    // sign, so 64 bytes are enough.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.2f", static_cast<double>(value));
    return buffer;
}

}  // namespace

CTaskManager* CTaskManager::shareTaskManager() {
    // Never destroyed: host threads may still queue while static destructors run.
    static CTaskManager* instance = new CTaskManager();
    return instance;
}

void CTaskManager::addTask(eng::RefPtr<CTaskInfo>&& task) {
    if (!task) return;
    ENG_LOG_DEBUG(kTag, "addTask start (type %d)", task->getType());
    bool removed = false;
    {
        std::lock_guard lock(m_queueMutex);
        const bool reload = task->getType() == kTaskType_ReloadSence;
        if (reload && !m_waitingReloads.empty()) {
            const TaskList::iterator first = m_waitingReloads.front();
            m_waitingReloads.pop_front();
            m_replaced.push_back(std::move(*first));
            m_tasks.erase(first);
            removed = true;
        }
        m_tasks.push_back(std::move(task));
        if (reload) m_waitingReloads.push_back(std::prev(m_tasks.end()));
    }
    if (removed) {
        m_replacedTasks.fetch_add(1);
        ENG_LOG_DEBUG(kTag, "addTask removed a waiting reload");
    }
    ENG_LOG_DEBUG(kTag, "addTask end");
}

void CTaskManager::releaseReplacedTasks() {
    std::vector<eng::RefPtr<CTaskInfo>> released;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_replaced.empty()) return;
        released.swap(m_replaced);
    }
    // Their listeners hear nothing: the references go with the tasks.
    released.clear();
}

std::size_t CTaskManager::pendingTaskCount() const {
    std::lock_guard lock(m_queueMutex);
    return m_tasks.size();
}

std::vector<eng::RefPtr<CTaskInfo>> CTaskManager::pendingTasks() const {
    std::lock_guard lock(m_queueMutex);
    return {m_tasks.begin(), m_tasks.end()};
}

void CTaskManager::setPendingTasks(std::vector<eng::RefPtr<CTaskInfo>> tasks) {
    TaskList dropped(tasks.begin(), tasks.end());
    {
        std::lock_guard lock(m_queueMutex);
        dropped.swap(m_tasks);
        m_waitingReloads.clear();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
            if ((*it)->getType() == kTaskType_ReloadSence) m_waitingReloads.push_back(it);
    }
}

void CTaskManager::reset() {
    TaskList dropped;
    {
        std::lock_guard lock(m_queueMutex);
        dropped.swap(m_tasks);
        m_waitingReloads.clear();
    }
    dropped.clear();
    releaseReplacedTasks();
    CBatteryState::shared().reset();
}

eng::RefPtr<CTaskInfo> CTaskManager::takeFirstTask() {
    std::lock_guard lock(m_queueMutex);
    if (m_tasks.empty()) return nullptr;
    if (!m_waitingReloads.empty() && m_waitingReloads.front() == m_tasks.begin())
        m_waitingReloads.pop_front();
    eng::RefPtr<CTaskInfo> task = std::move(m_tasks.front());
    m_tasks.pop_front();
    return task;
}

// --- Scene stack -----------------------------------------------------------------------------

eng::Scene* CTaskManager::overlayScene() const {
    const auto& stack = eng::Director::getInstance()->getSceneStack();
    return !stack.empty() && isOverlay(stack.back().get()) ? stack.back().get() : nullptr;
}

void CTaskManager::runOverlayScene(eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    // Asked before the new scene is marked, so the answer describes the stack as it was.
    if (!overlayScene()) {
        director->runWithScene(scene);
    } else {
        // Over the wallpaper there is room for one: the new one takes the old one's place.
        eng::Scene* top = director->getSceneStack().back().get();
        // When the scene is already on top it is not replaced by itself; only the loop restarts.
        if (top != scene) {
            // The outgoing scene is reported while it is still on the stack, before the
            // replacement can release it.
            HelloWorld::sceneLeavesStack(top);
            director->replaceScene(scene);
        }
        // As runWithScene does: the loop restarts from now.
        director->stopAnimation();
        director->startAnimation();
    }
    markOverlay(scene);
}

void CTaskManager::runWallpaperScene(eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    const auto& stack = director->getSceneStack();
    if (!stack.empty()) HelloWorld::sceneLeavesStack(stack.back().get());
    // The size check guards the index below. With wallpaper A under overlay O and a new wallpaper
    // B, O is popped and B replaces A, leaving B on the stack. With no overlay, or an overlay
    // alone, the top scene is replaced directly.
    if (overlayScene() && stack.size() >= 2) {
        // The new wallpaper is what shows, and nothing is left below it: the older wallpaper under
        // the scene on top could only come back by a release, showing a theme the host replaced.
        eng::RefPtr<eng::Scene> below = stack[stack.size() - 2];
        director->popScene();
        director->replaceScene(scene);
        // Off stage since it was covered; the director cleans up only the scene that runs.
        if (below.get() != director->getRunningScene()) below->cleanup();
    } else {
        director->replaceScene(scene);
    }
}

void CTaskManager::visit() {
    releaseReplacedTasks();
    bool pending;
    {
        std::lock_guard lock(m_queueMutex);
        pending = !m_tasks.empty();
    }
    if (pending) executeTask(0);
}

void CTaskManager::callListener(const CTaskInfo& task, const char* method, const char* signature,
                                const std::vector<std::string>& args) {
    if (m_observer) m_observer(task, method, args);
    jobject listener = task.getListener();
    if (!listener) return;
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getObjectMethodInfo(info, listener, method, signature)) return;
    JNIEnv* env = info.env;
    std::vector<jstring> strings;
    for (const std::string& arg : args) strings.push_back(eng::JniHelper::newString(env, arg));
    if (strings.empty())
        env->CallVoidMethod(listener, info.methodID);
    else if (strings.size() == 1)
        env->CallVoidMethod(listener, info.methodID, strings[0]);
    else
        env->CallVoidMethod(listener, info.methodID, strings[0], strings[1]);
    eng::JniHelper::clearException(env, method);
    for (jstring s : strings) eng::JniHelper::deleteLocalRef(env, s);
    eng::JniHelper::release(info);
}

void CTaskManager::executeTask(float) {
    // This local pointer is the queue's former reference and keeps the task alive through its
    // callbacks until the function ends.
    eng::RefPtr<CTaskInfo> task = takeFirstTask();
    if (!task) return;
    CTaskInfo& t = *task;
    switch (t.getType()) {
        case kTaskType_Command: {
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_Command");
            callListener(t, "onCommandStart", "()V");
            eng::Dictionary* params = t.createDictionary();
            // A missing key or a value of another kind gives null here, and dealWithCommandEvent
            // handles null for both arguments. onCommandEnd follows even when the command is
            // unknown or refused.
            dealWithCommandEvent(dynamic_cast<eng::String*>(params->objectForKey("command")),
                                 dynamic_cast<eng::Array*>(params->objectForKey("params")));
            callListener(t, "onCommandEnd", "()V");
            t.deleteListener();
            break;
        }
        case kTaskType_ReloadSence: {
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_ReloadSence");
            const std::string path = t.stringForKey("path");
            callListener(t, "onReplaceStart", "()V");
            doReloadScene(path, t.stringForKey("release") == "true");
            callListener(t, "onReplaceEnd", "()V");
            // The end is reported through both overloads, without and with the path, so a listener
            // may implement either one.
            callListener(t, "onReplaceEnd", "(Ljava/lang/String;)V", {path});
            t.deleteListener();
            break;
        }
        case kTaskType_InitSurfaceView:
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_InitSurfaceView");
            doInitSurfaceView(t.intForKey("width"), t.intForKey("height"));
            break;
        case kTaskType_ScreenShoot:
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_ScreenShoot");
            executeScreenShoot(t);
            break;
        case kTaskType_ReloadUnlockSence:
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_ReloadUnlockSence");
            doReloadUnlockScene(t.stringForKey("path"), t.stringForKey("getnew") == "true",
                                t.intForKey("locktype"));
            break;
        case kTaskType_ChangeFontInfo:
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_ChangeFontInfo");
            executeChangeFontInfo(t);
            break;
        case kTaskType_ReleaseSence:
            ENG_LOG_DEBUG(kTag, "CTaskManager executeTask kTaskType_ReleaseSence");
            // Caches are purged while the scene is still on the stack; the scene is then told that
            // it leaves, and only after that is it popped.
            purgeCachesB();
            if (eng::Director::getInstance()->getSceneStackSize() > 0)
                HelloWorld::sceneLeavesStack(eng::Director::getInstance()->getSceneStack().back().get());
            eng::Director::getInstance()->popScene();
            SceneBridge::removeMyText();
            break;
        default:
            break;  // unknown types are dropped
    }
}

void CTaskManager::executeScreenShoot(CTaskInfo& task) {
    std::size_t failed = 0;
    // A failed picture does not stop the rest: with three paths and the second failing, the third
    // is still tried and the log says 1 of 3. The listener gets one call for the whole list.
    for (const std::string& path : task.arrayForKey("path"))
        if (!doScreenShoot(path)) ++failed;
    if (failed)
        ENG_LOG_WARN(kTag, "screenshot task: %zu of %zu pictures not written", failed,
                     task.arrayForKey("path").size());
    callListener(task, "onScreenShootSuccess", "()V");
    task.deleteListener();
}

void CTaskManager::executeChangeFontInfo(CTaskInfo& task) {
    eng::Dictionary* params = task.createDictionary();
    const auto param = [params](const char* key) {
        return dynamic_cast<eng::String*>(params->objectForKey(key));
    };
    doChangeFontInfo(param("content"), param("fontSize"), param("fontName"), nullptr, param("actionPath"),
                     param("x"), param("y"));
    float x = 0, y = 0;
    if (SceneBridge::myTextPosition(x, y)) {
        // The vertical position is turned over for the host: x 0.5 and y 0.25 are reported as
        // "0.50" and "0.75".
        callListener(task, "onChangeFontSuess", "(Ljava/lang/String;Ljava/lang/String;)V",
                     {floatToText(x), floatToText(1 - y)});
    } else {
        // No label means no position: telling the host the change succeeded would be false.
        ENG_LOG_WARN(kTag, "font change left no label; no position to report");
    }
    task.deleteListener();
}

void CTaskManager::dealWithCommandEvent(eng::String* command, eng::Array* params) {
    const std::string name = command ? command->getString() : std::string();
    if (name == "Command_Clear") {
        purgeCachesA();
        runOverlayScene(HelloWorld::sceneVoid());
    } else if (name == "Command_Change_UnlockType") {
        eng::String* lockType = stringAt(params, 0);
        if (!lockType) {
            ENG_LOG_ERROR(kTag, "Command_Change_UnlockType without a lock type");
            return;
        }
        purgeCachesA();
        runOverlayScene(HelloWorld::sceneUnlock(true, lockType->intValue()));
    } else if (name == "BatteryChange") {
        eng::String* level = stringAt(params, 0);
        if (!level) {
            ENG_LOG_ERROR(kTag, "BatteryChange without a level");
            return;
        }
        eng::String* charging = stringAt(params, 1);
        CBatteryState& battery = CBatteryState::shared();
        battery.set(level->intValue(), chargingFromText(charging ? charging->getString() : std::string()));
        ENG_LOG_DEBUG(kTag, "BatteryChange level %d charging %d", battery.getLevel(),
                      battery.isCharging() ? 1 : 0);
    }
}

void CTaskManager::doReloadScene(const std::string& path, bool release) {
    // The root is set before the scene is built, so code that asks for it during construction gets
    // the new theme.
    AppDelegate::setAppExecPath(path.c_str());
    eng::Director* director = eng::Director::getInstance();
    if (!director->getRunningScene()) {
        // Nothing to replace: the new scene runs instead of being dropped.
        ENG_LOG_INFO(kTag, "doReloadScene: no running scene to replace, running the new scene");
        director->runWithScene(HelloWorld::scene());
        return;
    }
    // Without release the caches and the text label survive the change of wallpaper. The flag has
    // no effect in the branch above, where no scene was running.
    if (release) {
        purgeCachesB();
        SceneBridge::removeMyText();
    }
    runWallpaperScene(HelloWorld::scene());
}

void CTaskManager::doReloadUnlockScene(const std::string& path, bool getNew, int lockType) {
    AppDelegate::setAppUnlockExecPath(path.c_str());
    ENG_LOG_DEBUG(kTag, "doReloadUnlockScene getnew %d locktype %d", getNew ? 1 : 0, lockType);
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = nullptr;
    if (director->getRunningScene()) {
        HostCaches::purgeDirectorCache();
        scene = HelloWorld::sceneUnlock(getNew, lockType);
        // The label is updated after the new scene has been built and before it is put on the
        // stack.
        SceneBridge::updateMyText();
    } else {
        scene = HelloWorld::sceneUnlock(getNew, lockType);
    }
    ENG_LOG_DEBUG(kTag, "doReloadUnlockScene run scene");
    runOverlayScene(scene);
    ENG_LOG_DEBUG(kTag, "doReloadUnlockScene end");
}

bool CTaskManager::doScreenShoot(const std::string& path) {
    return Screenshot::save(path);
}

void CTaskManager::doInitSurfaceView(int width, int height) {
    RendererHost::setUpSurface(width, height, false);
}

void CTaskManager::doChangeFontInfo(eng::String* content, eng::String* fontSize, eng::String* fontName,
                                    eng::String*, eng::String* actionPath, eng::String* x, eng::String* y) {
    float size = fontSize ? fontSize->floatValue() : 0;
    // A missing size and a size of 0 both become 48; other values pass unchanged.
    if (size == 0) size = kDefaultFontSize;
    SceneBridge::changeFontInfo(text(content), size, text(fontName), text(actionPath),
                                x ? x->floatValue() : 0, y ? y->floatValue() : 0);
}

// Used by the two commands that put up a new overlay. Animations go before sprite frames and
// frames before textures, from the users to what they use, so that a texture is not still held by
// a frame when its turn comes.
void CTaskManager::purgeCachesA() {
    ENG_LOG_DEBUG(
        kTag, "cache purge A: director, animations, sprite frames, textures, shaders, touch effects, files");
    HostCaches::purgeDirectorCache();
    HostCaches::purgeAnimations();
    HostCaches::purgeSpriteFrames();
    HostCaches::purgeTextures();
    HostCaches::purgeShaders();
    SceneBridge::releaseTouchEffects();
    HostCaches::purgeFileUtils();
}

// Used when a scene is released or a reload asks for it. Unlike purge A, it lets the touch effects
// go last, after the files. The log text lists the steps in order and should change along with
// them.
void CTaskManager::purgeCachesB() {
    ENG_LOG_DEBUG(kTag,
                  "cache purge B: director, animations, sprite frames, textures, shaders, files, textures, "
                  "touch effects");
    HostCaches::purgeDirectorCache();
    HostCaches::purgeAnimations();
    HostCaches::purgeSpriteFrames();
    HostCaches::purgeTextures();
    HostCaches::purgeShaders();
    HostCaches::purgeFileUtils();
    HostCaches::purgeTextures();
    SceneBridge::releaseTouchEffects();
}
