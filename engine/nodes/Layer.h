#pragma once
// A window-sized node that can take touches: when touch-enabled it registers with the
// director's touch dispatcher while it is on stage (and only then), with its priority and
// swallowing choice. Subclasses override the TouchDelegate methods; by default a layer
// claims no touch.
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace eng {

class Layer : public Node, public TouchDelegate {
  public:
    static Layer* create();
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Lower values are asked first.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // A swallowing layer that claims a touch keeps it from the handlers asked after it.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch) override;

  protected:
    Layer() = default;
    bool init() override;

  private:
    void registerWithDispatcher();
    void unregisterFromDispatcher();

    bool touchEnabled_ = false;
    bool registered_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
};

}  // namespace eng
