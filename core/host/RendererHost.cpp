#include "core/host/RendererHost.h"

#include "core/host/AppDelegate.h"
#include "core/host/CTaskManager.h"
#include "core/host/HostCaches.h"
#include "core/services/CHostServices.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTag = "RendererHost";

eng::RefPtr<eng::GLView>& sharedView() {
    static eng::RefPtr<eng::GLView> view;
    return view;
}

int g_delegates = 0;
// The process's delegate, kept reachable: a delegate made later (tests make their own) takes
// over the application's slot but must not turn this one into a leak.
AppDelegate* g_processDelegate = nullptr;

// A context the host made current (Android's renderer, a test's own context) is adopted; on
// Linux without one the engine makes its own headless context.
eng::GLView* makeView(int width, int height) {
    if (eng::GLView::hasCurrentContext()) return eng::GLView::createWithCurrentContext(width, height);
#ifdef __ANDROID__
    ENG_LOG_ERROR(kTag, "renderer init without a current EGL context");
    return nullptr;
#else
    return eng::GLView::createHeadless(width, height);
#endif
}

std::vector<eng::Vec2> points(const std::vector<float>& xs, const std::vector<float>& ys) {
    std::vector<eng::Vec2> result;
    const std::size_t count = std::min(xs.size(), ys.size());
    result.reserve(count);
    for (std::size_t k = 0; k < count; ++k) result.push_back(eng::Vec2{xs[k], ys[k]});
    return result;
}

// Frames on demand draw while the host's tasks wait.
void installTaskQueueQuery(eng::Director* director) {
    director->setPendingWorkQuery([] { return CTaskManager::shareTaskManager()->pendingTaskCount() > 0; });
}

}  // namespace

eng::GLView* RendererHost::getGLView() {
    return sharedView().get();
}

int RendererHost::delegatesCreated() {
    return g_delegates;
}

void RendererHost::setUpSurface(int width, int height, bool portrait) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getOpenGLView()) {
        ENG_LOG_DEBUG(kTag, "render init with default glsurfaceview");
        // A new surface may keep its pixels across swaps or not, whatever the last one did.
        director->getOpenGLView()->readSurfaceBehaviour();
        HostCaches::reloadGLResources();
        eng::NotificationCenter::getInstance().postNotification(eng::NotificationCenter::kComeToForeground);
        director->setGLDefaultValues();
        installTaskQueueQuery(director);
        return;
    }
    ENG_LOG_DEBUG(kTag, "render init with glsurfaceview");
    if (!AppDelegate::getInstance()) {
        g_processDelegate = new AppDelegate();  // lives for the process, like the application it stands for
        ++g_delegates;
    }
    const int frameWidth = portrait ? std::min(width, height) : width;
    const int frameHeight = portrait ? std::max(width, height) : height;
    if (!sharedView()) sharedView() = makeView(frameWidth, frameHeight);
    if (sharedView()) {
        sharedView()->makeCurrent();
        sharedView()->setFrameSize(float(frameWidth), float(frameHeight));
    }
    AppDelegate::getInstance()->setGLView(sharedView().get());
    director->setNotificationNode(CTaskManager::shareTaskManager());
    installTaskQueueQuery(director);
    eng::Application::getInstance().run();
}

void RendererHost::init(jobject listener, int width, int height) {
    setUpSurface(width, height, true);
    ENG_LOG_DEBUG(kTag, "render init call back");
    CHostServices::onEngineInitialized(listener);
    ENG_LOG_DEBUG(kTag, "render init call back end");
}

void RendererHost::render() {
    eng::Director::getInstance()->mainLoop();
}

bool RendererHost::renderIfNeeded() {
    return eng::Director::getInstance()->mainLoopOnDemand();
}

int64_t RendererHost::nextFrameDelayMillis() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->isAnimating()) return kIdleMillisMax;
    const double millis = director->nextFrameDelay() * 1000;
    // Rounded down: a host that sleeps this long wakes at or before the change.
    if (!(millis < double(kIdleMillisMax))) return kIdleMillisMax;
    return static_cast<int64_t>(std::floor(millis));
}

void RendererHost::pause() {
    eng::Application::getInstance().enterBackground();
}

void RendererHost::resume() {
    eng::Application::getInstance().enterForeground();
}

// A touch may change what a handler draws without a setter (pattern lines, the ripple); after
// an undrawn stretch the timers catch up first, so what the touch starts does not jump ahead.
void RendererHost::touchesBegin(int id, float x, float y) {
    eng::Director::getInstance()->catchUpIdleTime();
    eng::Director::setNeedsRedraw();
    eng::Director::getInstance()->getTouchDispatcher()->touchesBegan(id, eng::Vec2{x, y});
}

void RendererHost::touchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                               const std::vector<float>& ys) {
    eng::Director::getInstance()->catchUpIdleTime();
    eng::Director::setNeedsRedraw();
    std::vector<eng::Vec2> at = points(xs, ys);
    std::vector<int> which(ids.begin(), ids.begin() + std::min(ids.size(), at.size()));
    eng::Director::getInstance()->getTouchDispatcher()->touchesMoved(which, at);
}

void RendererHost::touchesEnd(int id, float x, float y) {
    eng::Director::getInstance()->catchUpIdleTime();
    eng::Director::setNeedsRedraw();
    eng::Director::getInstance()->getTouchDispatcher()->touchesEnded(id, eng::Vec2{x, y});
}

void RendererHost::touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                                 const std::vector<float>& ys) {
    eng::Director::getInstance()->catchUpIdleTime();
    eng::Director::setNeedsRedraw();
    std::vector<eng::Vec2> at = points(xs, ys);
    std::vector<int> which(ids.begin(), ids.begin() + std::min(ids.size(), at.size()));
    eng::Director::getInstance()->getTouchDispatcher()->touchesCancelled(which, at);
}
