#include "engine/Director.h"

#include "engine/Scheduler.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Time.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double kDefaultAnimationInterval = 1.0 / 60;
// Depth range of the 2D projection: enough for vertex z of page-turn grids.
constexpr float kProjectionDepth = 1024;
// A frame longer than this (a stall, a debugger) is not handed to timers in one piece.
constexpr double kMaxFrameDelta = 0.5;
// The longest planned idle gap handed on in one piece (a host asleep until a touch).
constexpr double kMaxIdleAllowance = 3600;
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director() {
    scheduler_ = Scheduler::create();
    actionManager_ = ActionManager::create();
    touchDispatcher_ = TouchDispatcher::create();
    scheduleActionManager();
}

void Director::scheduleActionManager() {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::kPrioritySystem, false);
    scheduler_->setUpdateIdleQuery(actions, [actions] { return !actions->hasRunningActions(); });
}

// --- Surface -----------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    view_ = view;
    setNeedsRedraw();
    if (view_) setGLDefaultValues();
}

Size Director::getWinSize() const {
    if (!view_) return Size{};
    const Size& design = view_->getDesignResolutionSize();
    return design.isEmpty() ? view_->getFrameSize() : design;
}

Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : Size{};
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size{};
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2{};
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    if (view_) return view_->convertViewToGL(viewPoint);
    return Vec2{viewPoint.x, getWinSize().height - viewPoint.y};
}

void Director::setGLDefaultValues() {
    if (!view_) return;
    // A new or restored context has lost the picture.
    setNeedsRedraw();
    Renderer::getInstance().backend().resetState();
    // A new surface holds none of the frames drawn before.
    Renderer::getInstance().forgetFramePixels();
    setProjection2D();
}

void Director::setProjection2D() {
    if (!view_) return;
    Size win = getWinSize();
    // A render texture being drawn into keeps its own target, viewport and projection.
    if (!Renderer::getInstance().isRenderTargetActive()) view_->setViewport();
    Renderer::getInstance().setProjection(
        Mat4::orthographic(0, win.width, 0, win.height, -kProjectionDepth, kProjectionDepth));
}

// --- Scenes ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    ENG_FAIL_COND(scene == nullptr);
    pushScene(scene);
    // Restart the loop: the next mainLoop measures its time from now, not from a pause.
    stopAnimation();
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    ENG_FAIL_COND(scene == nullptr);
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    sceneStack_.back() = scene;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    ENG_FAIL_COND(scene == nullptr);
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    sceneStack_.pop_back();
    if (sceneStack_.empty()) {
        setNeedsRedraw();
        // Nothing left to show: the running scene leaves now, the loop keeps going empty.
        nextScene_ = nullptr;
        if (runningScene_) {
            RefPtr<Scene> leaving = std::move(runningScene_);
            leaving->onExit();
            leaving->cleanup();
            // Kept until the frame ends: the pop may come from a callback of the scene itself.
            leaving->retain();
            leaving->autorelease();
        }
        return;
    }
    nextScene_ = sceneStack_.back();
}

bool Director::applyPendingScene() {
    if (!nextScene_) return false;
    RefPtr<Scene> next = std::move(nextScene_);
    if (next == runningScene_) return false;
    RefPtr<Scene> previous = std::move(runningScene_);
    if (previous) {
        previous->onExit();
        // A scene still on the stack (covered by a push) keeps its timers and actions, paused.
        bool stillStacked = std::find(sceneStack_.begin(), sceneStack_.end(), previous) != sceneStack_.end();
        if (!stillStacked) previous->cleanup();
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    return true;
}

void Director::setNotificationNode(Node* node) {
    if (notificationNode_ == node) return;
    // The node is visited every frame, so its timers run as those of a node on stage.
    if (notificationNode_ && notificationNode_->isRunning()) notificationNode_->onExit();
    notificationNode_ = node;
    if (notificationNode_ && !notificationNode_->isRunning()) notificationNode_->onEnter();
}

// --- Loop --------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    ENG_FAIL_COND(!(seconds > 0));
    animationInterval_ = seconds;
}

void Director::startAnimation() {
    animating_ = true;
    hasLastTime_ = false;
    // Back from the background: what the host shows may be stale.
    setNeedsRedraw();
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::setTimeSource(TimeSource source) {
    timeSource_ = source;
    hasLastTime_ = false;
}

double Director::frameDelta() {
    double now = timeSource_ ? timeSource_() : time::monotonicSeconds();
    double dt = hasLastTime_ ? now - lastTime_ : animationInterval_;
    lastTime_ = now;
    hasLastTime_ = true;
    return std::clamp(dt, 0.0, kMaxFrameDelta + idleAllowance_);
}

void Director::mainLoop() {
    if (!animating_) return;
    drawScene(static_cast<float>(frameDelta()), false);
}

bool Director::mainLoopOnDemand() {
    if (!animating_) return false;
    return drawScene(static_cast<float>(frameDelta()), true);
}

void Director::stepFrame(float dt) {
    drawScene(dt < 0 ? 0 : dt, false);
}

bool Director::stepFrameOnDemand(float dt) {
    return drawScene(dt < 0 ? 0 : dt, true);
}

void Director::catchUpIdleTime() {
    if (lastFrameDrawn_ || !animating_ || !hasLastTime_ || inFrame_) return;
    const double dt = frameDelta();
    inFrame_ = true;
    totalTime_ += dt;
    scheduler_->update(static_cast<float>(dt));
    if (applyPendingScene() || scheduler_->lastUpdateMayHaveChanged()) setNeedsRedraw();
    idleAllowance_ = 0;
    inFrame_ = false;
}

double Director::nextFrameDelay() const {
    if (s_redrawNeeded || nextScene_ || hasPendingWork() || touchDispatcher_->touchCount() > 0) return 0;
    return scheduler_->nextChangeDue();
}

bool Director::drawScene(float dt, bool onDemand) {
    // A frame started from inside a frame (a task or callback stepping the director) would run
    // the notification node's tasks re-entrantly: refuse it.
    if (inFrame_) {
        ENG_LOG_WARN("eng", "Director: a frame was started inside a frame; ignored");
        return false;
    }
    inFrame_ = true;
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;

    // A task waiting now runs at the end of this frame.
    const bool workWaiting = hasPendingWork();
    scheduler_->update(dt);
    if (applyPendingScene()) setNeedsRedraw();
    // When unsure, draw: only a step in which nothing could have changed is left undrawn.
    const bool draw = !onDemand || s_redrawNeeded || workWaiting || scheduler_->lastUpdateMayHaveChanged() ||
                      touchDispatcher_->touchCount() > 0;

    Renderer& renderer = Renderer::getInstance();
    renderer.resetDrawCallCount();
    // A frame the director opens itself draws only what changed when the view keeps its
    // pixels; one opened around it (the wallpaper export) is its opener's to close.
    bool ownsFrame = false;
    if (view_ && draw) {
        // Drawing into a render texture that is already begun (the wallpaper export): its
        // framebuffer, viewport, projection and clear are the render texture's business.
        if (!renderer.isRenderTargetActive()) {
            view_->bindDefaultFramebuffer();
            // Set every frame: the frame size or design resolution may have changed since.
            setProjection2D();
            ownsFrame = renderer.beginFrame(view_->keepsContents());
            renderer.beginWindowFrame();
        }
        if (runningScene_) runningScene_->visit();
        // The scene is drawn: its damage is known, and what the notification node does with
        // the device (uploads, reads) finds the frame's pixels in place.
        renderer.settleFrame();
    }
    // What the drawing itself touched is on this picture already; what the notification node
    // changes from here on is for the next one.
    s_redrawNeeded = false;
    // Visited without a view too: the host's task queue runs from here.
    if (notificationNode_) notificationNode_->visit();
    if (workWaiting || hasPendingWork()) setNeedsRedraw();
    if (view_) {
        renderer.flush();
        if (ownsFrame) renderer.endFrame();
        if (draw && !renderer.isRenderTargetActive()) view_->swapBuffers();
    }

    lastFrameDrawn_ = draw;
    idleAllowance_ = draw ? 0 : std::min(nextFrameDelay(), kMaxIdleAllowance);
    inFrame_ = false;
    AutoreleasePool::current().drain();
    return draw;
}

void Director::reset() {
    nextScene_ = nullptr;
    if (runningScene_) {
        RefPtr<Scene> leaving = std::move(runningScene_);
        leaving->onExit();
        leaving->cleanup();
    }
    std::vector<RefPtr<Scene>> stack;
    stack.swap(sceneStack_);
    for (Scene* scene : stack) scene->cleanup();
    stack.clear();
    if (notificationNode_) {
        RefPtr<Node> node = std::move(notificationNode_);
        if (node->isRunning()) node->onExit();
        node->cleanup();
    }
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1);
    scheduleActionManager();
    touchDispatcher_->removeAllDelegates();
    animationInterval_ = kDefaultAnimationInterval;
    animating_ = false;
    hasLastTime_ = false;
    lastFrameDrawn_ = true;
    idleAllowance_ = 0;
    timeSource_ = nullptr;
    setNeedsRedraw();
    deltaTime_ = 0;
    totalTime_ = 0;
    totalFrames_ = 0;
    AutoreleasePool::current().drain();
}

}  // namespace eng
