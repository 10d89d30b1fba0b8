#pragma once
// Runs the actions of every target, once per frame from the scheduler (at system priority).
// Actions may be added or removed from inside another action's step, including their own;
// an action added during a step starts stepping in the next frame. The manager holds a
// reference on each action and on each target that has actions, so a node lives until its
// actions end or are removed (clean-up removes them). A removed action that had not finished
// is stopped (a grid effect hands its node back to normal drawing). A target's actions run
// in the order they were added.
#include "engine/base/Ref.h"

#include <cstddef>

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
  public:
    static ActionManager* create();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Whether any unpaused action would run on the next step (used by render on demand).
    bool hasRunningActions() const;

    void update(float dt);

  private:
    ActionManager();
    struct TargetEntry;
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
