#pragma once
// The base of everything a node can run: instant actions finish in their first step, interval
// actions run for a duration measured in scheduler time. An action is started on one target;
// to run it on another, use clone().
#include "engine/base/ObjectPool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <vector>

namespace eng {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Actions are carved from a pool of their own in the order they are made (see ObjectPool).
    static ObjectPool& pool();
    static void* operator new(std::size_t bytes) { return pool().allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { pool().release(block, bytes); }

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Called by the action manager every frame with the frame's dt.
    virtual void step(float dt);
    // t in [0, 1]: the action's progress.
    virtual void update(float time);
    virtual Action* clone() const = 0;
    // nullptr when the action has no reverse.
    virtual Action* reverse() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    // Counted against the budget of the theme build that makes it, if any.
    Action();
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // The state at a time since the start, in seconds. Compositions hand their children
    // seconds rather than a float fraction so that long or endless compositions stay exact;
    // the default maps the time to a clamped fraction and calls update().
    virtual void updateAt(double seconds);
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

  protected:
    float duration_ = 0;
};

// The lists inside actions (the parts of a sequence, their start times), beside their action.
template <typename T>
using ActionVector = std::vector<T, PoolAllocator<T, &Action::pool>>;

// Lets go of the parts of a group (a sequence, a spawn) that goes. Groups nested thousands deep
// would release one another recursively, deeper than a thread's stack holds: the outermost
// group's release takes over the parts of every group inside it and releases them in a loop.
void releaseGroupParts(ActionVector<RefPtr<FiniteTimeAction>>& parts);

}  // namespace eng
