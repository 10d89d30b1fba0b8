#pragma once
// The queue that carries host requests to the render thread. Host threads append tasks under
// one mutex; the director visits this node after the running scene in every frame, and each
// visit takes at most one task and executes it, calling the task's Java listener before and
// after the work. It also records the battery state the host reports.
//
// The scene stack it builds holds at most two scenes: the wallpaper (or an empty scene) at the
// bottom and at most one scene the host put over it, a lock screen or the empty scene of a
// clear. A scene put over another such scene takes its place; a wallpaper reload shows the new
// wallpaper alone; a release pops the scene on top. So any order of host tasks leaves the
// stack, and what it keeps alive, the size it was.
#include "core/host/CTaskInfo.h"
#include "core/services/CBatteryState.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Array;
class Scene;
class String;
}  // namespace eng

class CTaskManager : public eng::Node {
  public:
    // Created on first use, from any thread.
    static CTaskManager* shareTaskManager();

    // Any thread: the caller's reference moves into the queue, so the reference count is never
    // touched by two threads. A new wallpaper reload (type 1) replaces the first reload still
    // waiting, whose listener is dropped without a callback (the task itself is released on the
    // render thread). Constant time, however long the queue.
    void addTask(eng::RefPtr<CTaskInfo>&& task);
    // No handing over of a plain pointer (or a copy of a reference the caller keeps): the
    // caller's own reference would be released on its thread while the render thread takes
    // or releases the task. Render-thread code that keeps a task queues an explicit copy.
    void addTask(CTaskInfo* task) = delete;
    // Render thread, once per frame: executes the first task, if any.
    void visit() override;
    void executeTask(float dt);

    void dealWithCommandEvent(eng::String* command, eng::Array* params);
    void doReloadScene(const std::string& path, bool release);
    void doReloadUnlockScene(const std::string& path, bool getNew, int lockType);
    // False (and a log line) when the picture could not be written.
    bool doScreenShoot(const std::string& path);
    void doInitSurfaceView(int width, int height);
    // fontColor is accepted for the host's sake and not used.
    void doChangeFontInfo(eng::String* content, eng::String* fontSize, eng::String* fontName,
                          eng::String* fontColor, eng::String* actionPath, eng::String* x, eng::String* y);

    // The battery state the host reported last (CBatteryState).
    int getBattaryLevel() const { return CBatteryState::shared().getLevel(); }
    bool isCharging() const { return CBatteryState::shared().isCharging(); }

    // Cache purges: A after the clear and unlock-type commands, B for a reload with release
    // and the release task. Each writes one trace line naming its steps.
    static void purgeCachesA();
    static void purgeCachesB();

    // --- Inspection (tests, tools) ---------------------------------------------------------
    std::size_t pendingTaskCount() const;
    std::vector<eng::RefPtr<CTaskInfo>> pendingTasks() const;
    // Reloads that a newer one replaced since the start of the process.
    std::size_t replacedTaskCount() const { return m_replacedTasks.load(); }
    // Sets the queue as given, bypassing the replacement rule: a queue state that addTask cannot
    // produce (two waiting reloads) for tests of the rule.
    void setPendingTasks(std::vector<eng::RefPtr<CTaskInfo>> tasks);
    // Drops every waiting task without callbacks and resets the battery state.
    void reset();
    // The lock screen or cleared scene the queue put over the wallpaper, while it is on top.
    eng::Scene* overlayScene() const;
    // Sees every listener call (method name and string arguments) before it goes to Java, also for
    // tasks without a listener: hosts without a VM (tests, the command line) follow the pipeline
    // through it. Render thread only.
    using ListenerObserver = std::function<void(const CTaskInfo& task, std::string_view method,
                                                const std::vector<std::string>& args)>;
    void setListenerObserver(ListenerObserver observer) { m_observer = std::move(observer); }

  private:
    CTaskManager() = default;

    void callListener(const CTaskInfo& task, const char* method, const char* signature,
                      const std::vector<std::string>& args = {});
    eng::RefPtr<CTaskInfo> takeFirstTask();
    void releaseReplacedTasks();
    // The scene stack steps of the tasks, keeping the stack to a wallpaper and one scene over it.
    void runOverlayScene(eng::Scene* scene);
    void runWallpaperScene(eng::Scene* scene);
    void executeScreenShoot(CTaskInfo& task);
    void executeChangeFontInfo(CTaskInfo& task);

    using TaskList = std::list<eng::RefPtr<CTaskInfo>>;
    mutable std::mutex m_queueMutex;
    TaskList m_tasks;
    // The waiting wallpaper reloads in queue order (one, unless setPendingTasks made more), so
    // the replacement rule finds the first without scanning the queue.
    std::deque<TaskList::iterator> m_waitingReloads;
    // Replaced tasks wait here for the render thread, which holds the other references.
    std::vector<eng::RefPtr<CTaskInfo>> m_replaced;
    std::atomic<std::size_t> m_replacedTasks{0};
    ListenerObserver m_observer;
};
