#pragma once
// Runs the frame: scheduler (timers and actions), the running scene's drawing, the
// notification node, then the autorelease pool. Holds the scene stack. Tests drive it with
// stepFrame(dt), which is the only clock they use.
//
// Render on demand: the on-demand frame runs the same step but leaves the drawing out when
// nothing on screen can have changed since the last drawn frame, so the host may keep its last
// picture; nextFrameDelay() says when the next change is due.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <limits>
#include <vector>

namespace eng {

class ActionManager;
class GLView;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
  public:
    static Director* getInstance();

    // --- Surface ---------------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // Design-space size of the window, and the part of it that is visible.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // View coordinates (pixels from the top-left) to GL points.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    // Blending on, depth test off, the 2D projection for the window: called after (re)creating GL state.
    void setGLDefaultValues();
    void setProjection2D();

    // --- Scenes ----------------------------------------------------------------------------
    // Scene changes take effect at the next frame, after the scheduler step: the scene that
    // leaves gets onExit (and cleanup unless it stays on the stack below), the new one onEnter.
    // Pushes the scene onto the stack (the scene below stays) and (re)starts the loop.
    void runWithScene(Scene* scene);
    // Replaces the top of the stack (or pushes when the stack is empty).
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pops the top; popping the last scene takes the running scene off the stage at once and
    // leaves nothing to draw until a scene is run again.
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    std::size_t getSceneStackSize() const { return sceneStack_.size(); }
    const std::vector<RefPtr<Scene>>& getSceneStack() const { return sceneStack_; }

    // The node visited after the running scene in every frame (the host's task queue), also
    // without a view. It counts as on stage, so its timers run.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_.get(); }

    // --- Loop ------------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    // One frame with dt measured from the monotonic clock (nothing when not animating).
    void mainLoop();
    // One frame with a given dt, whether animating or not: the deterministic clock of tests.
    void stepFrame(float dt);
    float getDeltaTime() const { return deltaTime_; }
    double getTotalTime() const { return totalTime_; }
    unsigned long long getTotalFrames() const { return totalFrames_; }

    // --- Render on demand -------------------------------------------------------------------
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Something the next frame must show has changed (node setters, scene changes, a new
    // surface, touches). One store: called from setters on every frame of an animation.
    static void setNeedsRedraw() { s_redrawNeeded = true; }
    static bool isRedrawNeeded() { return s_redrawNeeded; }
    // mainLoop / stepFrame whose drawing is skipped (no clear, no draw, no swap) unless the
    // picture may have changed: a redraw was asked for, the scene changed, actions ran, a
    // callback that may change the picture ran, a finger is down, or the notification node had
    // work waiting. Timers, actions and the notification node run either way. True when drawn.
    bool mainLoopOnDemand();
    bool stepFrameOnDemand(float dt);
    // Seconds until the picture may change: 0 when the next frame draws; kNever when nothing
    // is due before the next touch or host request.
    double nextFrameDelay() const;
    // Whether the notification node has work waiting (the host's queued tasks): a frame that
    // starts with work waiting draws, and so does the one after it.
    void setPendingWorkQuery(std::function<bool()> query) { pendingWork_ = std::move(query); }
    bool wasLastFrameDrawn() const { return lastFrameDrawn_; }
    // Input after an undrawn stretch (the host may have slept through it): the stretch goes to
    // the timers now, so what the input starts begins with the next frame's own short step
    // instead of jumping ahead by the whole stretch. Nothing when the last frame was drawn.
    void catchUpIdleTime();
    // The clock of mainLoop (the monotonic clock unless a test sets its own; nullptr restores it).
    using TimeSource = double (*)();
    void setTimeSource(TimeSource source);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }

    // Pops every scene and clears timers, actions and touch handlers: a clean slate for tests
    // and for a host that starts over. The view stays.
    void reset();

  private:
    Director();
    bool drawScene(float dt, bool onDemand);
    double frameDelta();
    bool applyPendingScene();
    void scheduleActionManager();
    bool hasPendingWork() const { return pendingWork_ && pendingWork_(); }

    static inline bool s_redrawNeeded = true;

    RefPtr<GLView> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Node> notificationNode_;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<TouchDispatcher> touchDispatcher_;
    std::function<bool()> pendingWork_;
    TimeSource timeSource_ = nullptr;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = false;
    bool hasLastTime_ = false;
    bool inFrame_ = false;
    bool lastFrameDrawn_ = true;
    // After a frame left undrawn the host may wait until the next change is due: a gap that
    // long is planned, not a stall, and its time is handed on in full.
    double idleAllowance_ = 0;
    double lastTime_ = 0;
    float deltaTime_ = 0;
    double totalTime_ = 0;
    unsigned long long totalFrames_ = 0;
};

}  // namespace eng
