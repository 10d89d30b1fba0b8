#include "engine/input/TouchDispatcher.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {
constexpr const char* kTag = "touch";
}

struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool swallows = false;
    unsigned long long order = 0;
    // Set when the delegate is removed: a dispatch in progress skips it from then on, and
    // never calls into a delegate that may already be gone.
    bool removed = false;
    std::vector<int> claimed;

    bool hasClaimed(int id) const { return std::find(claimed.begin(), claimed.end(), id) != claimed.end(); }
    void unclaim(int id) { claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end()); }
};

struct TouchDispatcher::Impl {
    // Sorted by priority, then registration order. Shared so that a dispatch in progress keeps
    // a removed handler's record alive while it walks its snapshot.
    std::vector<std::shared_ptr<Handler>> handlers;
    std::vector<std::pair<int, RefPtr<Touch>>> touches;
    unsigned long long nextOrder = 0;
    PointConverter converter;

    void sort() {
        std::stable_sort(handlers.begin(), handlers.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    }
    std::shared_ptr<Handler> find(TouchDelegate* delegate) const {
        for (const auto& handler : handlers)
            if (handler->delegate == delegate) return handler;
        return nullptr;
    }
    Touch* touchFor(int id) const {
        for (const auto& [touchId, touch] : touches)
            if (touchId == id) return touch.get();
        return nullptr;
    }
    void forget(int id) {
        touches.erase(std::remove_if(touches.begin(), touches.end(),
                                     [id](const auto& entry) { return entry.first == id; }),
                      touches.end());
    }
    Vec2 toGL(const Vec2& viewPoint) const {
        return converter ? converter(viewPoint) : Director::getInstance()->convertToGL(viewPoint);
    }
};

TouchDelegate::~TouchDelegate() {
    // Copied: removeDelegate edits the list.
    const auto dispatchers = registeredWith_;
    for (TouchDispatcher* dispatcher : dispatchers) dispatcher->removeDelegate(this);
}

TouchDispatcher* TouchDispatcher::create() {
    auto* dispatcher = new TouchDispatcher();
    dispatcher->impl_ = new Impl();
    dispatcher->autorelease();
    return dispatcher;
}

TouchDispatcher::~TouchDispatcher() {
    // The delegates that outlive the dispatcher must not try to leave it later.
    removeAllDelegates();
    delete impl_;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    ENG_FAIL_COND(delegate == nullptr);
    if (impl_->find(delegate)) {
        ENG_LOG_WARN(kTag, "touch delegate %p is already registered", static_cast<void*>(delegate));
        return;
    }
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    handler->order = impl_->nextOrder++;
    impl_->handlers.push_back(std::move(handler));
    delegate->registeredWith_.push_back(this);
    impl_->sort();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto& handlers = impl_->handlers;
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if ((*it)->delegate == delegate) {
            (*it)->removed = true;
            handlers.erase(it);
            forgetRegistration(delegate);
            return;
        }
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (const auto& handler : impl_->handlers) {
        handler->removed = true;
        forgetRegistration(handler->delegate);
    }
    impl_->handlers.clear();
}

void TouchDispatcher::forgetRegistration(TouchDelegate* delegate) {
    auto& list = delegate->registeredWith_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    auto handler = impl_->find(delegate);
    ENG_FAIL_COND(handler == nullptr);
    handler->priority = priority;
    impl_->sort();
}

void TouchDispatcher::setPointConverter(PointConverter converter) {
    impl_->converter = std::move(converter);
}

std::size_t TouchDispatcher::touchCount() const {
    return impl_->touches.size();
}

std::size_t TouchDispatcher::delegateCount() const {
    return impl_->handlers.size();
}

void TouchDispatcher::touchesBegan(int id, const Vec2& viewPoint) {
    if (!dispatchEvents_) return;
    RefPtr<TouchDispatcher> keepAlive(this);  // a handler may drop the last other reference
    if (impl_->touchFor(id)) {
        // A second down without an up: the host lost the end. Cancel the old touch so its
        // claimer is not left waiting, then start afresh.
        ENG_LOG_WARN(kTag, "touch %d began again while down; cancelling the earlier one", id);
        touchesCancelled({id}, {viewPoint});
    }
    RefPtr<Touch> touch = Touch::create(id);
    touch->setTouchInfo(viewPoint, impl_->toGL(viewPoint));
    impl_->touches.emplace_back(id, touch);

    // A snapshot: handlers added now wait for the next touch, removed ones are skipped.
    const auto snapshot = impl_->handlers;
    for (const auto& handler : snapshot) {
        if (handler->removed) continue;
        if (!handler->delegate->onTouchBegan(touch.get())) continue;
        if (handler->removed) continue;
        handler->claimed.push_back(id);
        if (handler->swallows) break;
    }
}

void TouchDispatcher::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    if (!dispatchEvents_) return;
    RefPtr<TouchDispatcher> keepAlive(this);  // a handler may drop the last other reference
    ENG_FAIL_COND(ids.size() != viewPoints.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        RefPtr<Touch> touch = impl_->touchFor(ids[i]);
        if (!touch) continue;  // a move for a finger we never saw go down
        touch->setTouchInfo(viewPoints[i], impl_->toGL(viewPoints[i]));
        const auto snapshot = impl_->handlers;
        for (const auto& handler : snapshot) {
            if (handler->removed || !handler->hasClaimed(touch->getId())) continue;
            handler->delegate->onTouchMoved(touch.get());
        }
    }
}

void TouchDispatcher::touchesEnded(int id, const Vec2& viewPoint) {
    if (!dispatchEvents_) return;
    RefPtr<TouchDispatcher> keepAlive(this);  // a handler may drop the last other reference
    RefPtr<Touch> touch = impl_->touchFor(id);
    if (!touch) return;
    touch->setTouchInfo(viewPoint, impl_->toGL(viewPoint));
    impl_->forget(id);
    const auto snapshot = impl_->handlers;
    for (const auto& handler : snapshot) {
        if (handler->removed || !handler->hasClaimed(id)) continue;
        handler->unclaim(id);
        handler->delegate->onTouchEnded(touch.get());
    }
}

void TouchDispatcher::touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    if (!dispatchEvents_) return;
    RefPtr<TouchDispatcher> keepAlive(this);  // a handler may drop the last other reference
    ENG_FAIL_COND(ids.size() != viewPoints.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        RefPtr<Touch> touch = impl_->touchFor(id);
        if (!touch) continue;
        touch->setTouchInfo(viewPoints[i], impl_->toGL(viewPoints[i]));
        impl_->forget(id);
        const auto snapshot = impl_->handlers;
        for (const auto& handler : snapshot) {
            if (handler->removed || !handler->hasClaimed(id)) continue;
            handler->unclaim(id);
            handler->delegate->onTouchCancelled(touch.get());
        }
    }
}

}  // namespace eng
