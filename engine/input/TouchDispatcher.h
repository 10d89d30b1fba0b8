#pragma once
// Delivers touches to targeted handlers: on began, handlers are asked in priority order (lower
// value first, ties in order of registration); each one that claims the touch receives its
// moves and its end or cancel, and a claimer that swallows stops the handlers after it from
// being asked. Handlers may be added or removed while a touch is being dispatched.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <vector>

namespace eng {

class Touch;

class TouchDispatcher;

// Implemented by whatever wants touches (layers, interactive sprites, unlock controls). A
// delegate destroyed while still registered takes itself off its dispatchers, so a handler
// that forgot to unregister can never be called after it is gone.
class TouchDelegate {
  public:
    TouchDelegate() = default;
    // A copy is a new handler: it is not registered anywhere.
    TouchDelegate(const TouchDelegate&) {}
    TouchDelegate& operator=(const TouchDelegate&) { return *this; }
    virtual ~TouchDelegate();
    // Return true to claim the touch: its moves and end then come to this delegate.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}

  private:
    friend class TouchDispatcher;
    std::vector<TouchDispatcher*> registeredWith_;
};

class TouchDispatcher : public Ref {
  public:
    static TouchDispatcher* create();
    ~TouchDispatcher() override;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Points in view coordinates (pixels from the top-left); converted to GL by the director.
    void touchesBegan(int id, const Vec2& viewPoint);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
    void touchesEnded(int id, const Vec2& viewPoint);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);

    // View to GL conversion; the director's convertToGL unless replaced (tests without a view).
    using PointConverter = std::function<Vec2(const Vec2& viewPoint)>;
    void setPointConverter(PointConverter converter);
    // Fingers currently down, and the handlers registered (for tests and leak checks).
    std::size_t touchCount() const;
    std::size_t delegateCount() const;

  private:
    TouchDispatcher() = default;
    void forgetRegistration(TouchDelegate* delegate);
    struct Handler;
    struct Impl;
    Impl* impl_ = nullptr;
    bool dispatchEvents_ = true;
};

}  // namespace eng
