/*
 * Builds and walks the scene tree: nodes hold a cached local transform, a list of children they
 * own a reference to, and colour and opacity mixed with the parent's. Setters change state, mark
 * what is stale (transform, child order) and ask the Director for a redraw; the stale parts are
 * recomputed on the next read. A node joins the stage through onEnter and leaves through onExit,
 * which resume and pause its timers and actions, while visit draws the tree by pushing each node's
 * transform around its children. Timers and actions live in the Director's scheduler and action
 * manager, keyed by the node.
 */
#include "engine/nodes/Node.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/GridBase.h"
#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Ties in z-order are broken by arrival; reordering counts as a new arrival.
unsigned long long g_arrivalCounter = 0;

// The 127 rounds to the nearest value: 128 * 127 is 16256, plus 127 is 16383, divided by 255 gives
// 64 (63.75 exactly). With 255 as one factor the other comes back unchanged, so 255 serves as "no
// parent influence".
uint8_t multiplyByte(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}
}  // namespace

// The new node's one reference is handed to the autorelease pool, so a caller that wants to keep
// it must retain it or add it to a parent before the pool drains. A node whose init fails has not
// reached the pool yet and is deleted directly.
Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ObjectPool& Node::pool() {
    // Never destroyed: nodes may still be released while the program exits.
    static ObjectPool* const nodes = new ObjectPool;
    return *nodes;
}

Node::Node() {
    SceneBudget::count(SceneBudget::Resource::Nodes);
}

Node::~Node() {
    // Timers and actions hold this node as their target; none may outlive it.
    Director* director = Director::getInstance();
    // Both managers are checked for null here, unlike in the methods below, since a node may be
    // destroyed when the Director no longer has them.
    if (Scheduler* scheduler = director->getScheduler()) scheduler->unscheduleAllForTarget(this);
    if (ActionManager* actions = director->getActionManager()) actions->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its back pointer is cleared
        // before the reference is given up. Neither onExit nor cleanup is called from here.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// --- Transform ---------------------------------------------------------------------------

void Node::setTransformDirty() {
    // Only this node is marked. Descendants cache nothing but their own step to the parent, so
    // moving a parent leaves their caches valid.
    transformDirty_ = true;
    Director::setNeedsRedraw();
}

void Node::setPosition(const Vec2& position) {
    // Unchanged values return early: a timer that sets what is already there is no change.
    if (position_ == position) return;
    position_ = position;
    setTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    // Kept equal to content size times anchor, here and in setContentSize: a 200 by 100 node with
    // anchor (0.5, 0.5) has (100, 50). Changing either input must refresh it, as the transform
    // reads only the product.
    anchorPointInPoints_ = Vec2{contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    setTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    setTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorPointInPoints_ = Vec2{size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    setTransformDirty();
}

void Node::setScale(float scale) {
    if (scaleX_ == scale && scaleY_ == scale) return;
    scaleX_ = scaleY_ = scale;
    setTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ == scaleX && scaleY_ == scaleY) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    setTransformDirty();
}

void Node::setScaleX(float scaleX) {
    if (scaleX_ == scaleX) return;
    scaleX_ = scaleX;
    setTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY_ == scaleY) return;
    scaleY_ = scaleY;
    setTransformDirty();
}

void Node::setRotation(float degrees) {
    if (rotationX_ == degrees && rotationY_ == degrees) return;
    rotationX_ = rotationY_ = degrees;
    setTransformDirty();
}

void Node::setRotationX(float degrees) {
    if (rotationX_ == degrees) return;
    rotationX_ = degrees;
    setTransformDirty();
}

void Node::setRotationY(float degrees) {
    if (rotationY_ == degrees) return;
    rotationY_ = degrees;
    setTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (skewX_ == degrees) return;
    skewX_ = degrees;
    setTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (skewY_ == degrees) return;
    skewY_ = degrees;
    setTransformDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    // The cache is mutable so that this const getter can refill it. The returned reference shows
    // new values after a later change and another call; copy it to keep the old ones.
    if (!transformDirty_) return transform_;
    // p' = translate(position) · rotate · scale · skew · translate(-anchor) · p. A node that
    // ignores its anchor for placement has its bottom-left corner at its position.
    Vec2 origin = position_;
    // This offset cancels the final shift by the anchor, yet scale and rotation still pivot on the
    // anchor. With position (10, 10) and anchor point (100, 50), scale 1 puts the corner at (10,
    // 10), while scale 2 puts it at 110 - 200 = -90 and 60 - 100 = -40.
    if (ignoreAnchorPointForPosition_) origin += anchorPointInPoints_;
    // Clockwise degrees; rotationX turns the y axis and rotationY the x axis, as one angle when equal.
    const float rx = -degreesToRadians(rotationX_), ry = -degreesToRadians(rotationY_);
    const float cosY = std::cos(ry), sinY = std::sin(ry);
    // One angle (the usual case) is turned once.
    const float cosX = rx == ry ? cosY : std::cos(rx), sinX = rx == ry ? sinY : std::sin(rx);
    // The first pair is where the x axis goes, the second where the y axis goes, the last the
    // translation. At 90 degrees clockwise ry is -90 degrees, so the x axis becomes (0, -1) and
    // points down.
    AffineTransform rotateScale{cosY * scaleX_, sinY * scaleX_, -sinX * scaleY_,
                                cosX * scaleY_, origin.x,       origin.y};
    AffineTransform t = rotateScale;
    if (skewX_ != 0 || skewY_ != 0) {
        AffineTransform skew{1, std::tan(degreesToRadians(skewY_)), std::tan(degreesToRadians(skewX_)), 1, 0,
                             0};
        // The skew stands on the right and so acts on a point before scale and rotation do. A
        // skewX of 45 degrees moves a point at height 10 sideways by 10.
        t = t * skew;
    }
    if (anchorPointInPoints_.x != 0 || anchorPointInPoints_.y != 0) {
        t = t.translatedBy(-anchorPointInPoints_.x, -anchorPointInPoints_.y);
    }
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is multiplied on the left because it applies after the steps below it: a node
    // at (10, 0) in an unscaled, unturned parent at (100, 0), both with no anchor offset, has its
    // origin at (110, 0). The product is not cached, so every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    // Needs non-zero scales on the whole chain of ancestors, since a scale of 0 flattens the space
    // and has no inverse.
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // A world point lying exactly on the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Rect Node::boundingBox() const {
    // The result is upright even for a rotated node, and it covers the node's own content size
    // only, not children that reach outside it.
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- Tree --------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The z-order and tag the child already carries are kept. The null checks only let a null
    // child get as far as the full overload, which rejects it.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // All checks come before the first change, so a refused child keeps its parent, z-order, tag
    // and reference count.
    ENG_FAIL_COND(child == nullptr);
    ENG_FAIL_COND(child == this);
    ENG_FAIL_COND(child->parent_ != nullptr);
    // A node may not become its own descendant: the tree would turn into a loop.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        ENG_FAIL_COND(ancestor == child);
    }
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrivalOrder_ = ++g_arrivalCounter;
    child->parent_ = this;
    children_.push_back(child);
    childrenSorted_ = false;
    Director::setNeedsRedraw();
    // Displayed colour and opacity are settled before onEnter, so the child's own onEnter already
    // sees the mixed values.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Out of the list first: onExit or cleanup of the child may look at its siblings.
    children_.erase(it);
    Director::setNeedsRedraw();
    // onExit and cleanup run while parent_ is still set, so the child can still reach its parent
    // from them.
    if (running_) child->onExit();
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    // The parent's reference goes to the frame's pool: a node removed by its own timer or
    // touch callback is still alive when that callback returns.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<Node*> children;
    // The list is emptied before any callback runs: a callback that removes a sibling finds
    // nothing and returns, and a child added meanwhile goes into the fresh list and stays.
    children.swap(children_);
    if (!children.empty()) Director::setNeedsRedraw();
    for (Node* child : children) {
        if (running_) child->onExit();
        if (cleanupChildren) child->cleanup();
        child->parent_ = nullptr;
        child->autorelease();
    }
}

void Node::removeFromParent(bool cleanupNode) {
    if (parent_) parent_->removeChild(this, cleanupNode);
}

void Node::reorderChild(Node* child, int zOrder) {
    ENG_FAIL_COND(child == nullptr || child->parent_ != this);
    child->zOrder_ = zOrder;
    // The new arrival number puts the child behind its equals, even when the z-order itself does
    // not change.
    child->arrivalOrder_ = ++g_arrivalCounter;
    childrenSorted_ = false;
    Director::setNeedsRedraw();
}

void Node::setZOrder(int zOrder) {
    // Under a parent the change must go through reorderChild, or the parent's list would stay
    // marked as sorted. Without one the value simply waits for an addChild that passes no z-order.
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    // kInvalidTag is what untagged nodes carry, so searching for it would match an arbitrary one.
    if (tag == kInvalidTag) return nullptr;
    // Sorting first makes duplicates predictable: the match with the lowest z-order, then the
    // earliest arrival, wins.
    sortChildrenIfNeeded();
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // The caller gets the live list, not a copy, so adding or removing children while iterating
    // over it invalidates the iteration.
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (childrenSorted_) return;
    // Arrival numbers are unique, so no two children compare equal and the unstable std::sort
    // still gives one fixed order. Adding many children costs a single sort at the next read.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenSorted_ = true;
}

// --- Appearance --------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible_ != visible) Director::setNeedsRedraw();
    visible_ = visible;
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // The node's own value and the displayed one are kept apart, so a parent's fade can be undone
    // without loss: 128 under a cascading parent displayed at 128 shows as 64, and as 128 again
    // once the parent is back at 255.
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiplyByte(realOpacity_, parentOpacity);
    Director::setNeedsRedraw();
    // A node that does not cascade stops the change here; its descendants keep their values.
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    Director::setNeedsRedraw();
    displayedColor_ =
        Color3B{multiplyByte(realColor_.r, parentColor.r), multiplyByte(realColor_.g, parentColor.g),
                multiplyByte(realColor_.b, parentColor.b)};
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching off passes the neutral 255, which returns the children to their own opacity.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

// --- Life cycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered at once by addChild; the
    // running_ test below then keeps it from entering twice.
    running_ = true;
    // Children may be added or removed by a child's onEnter: walk a retained copy.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onExit() {
    // Paused, not removed: a node that comes back on stage continues its timers and actions.
    // Removing them is the work of cleanup.
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    // Running state and tree links are left alone, so this also works on a subtree that is off
    // stage.
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children) child->cleanup();
}

// --- Drawing -----------------------------------------------------------------------------

void Node::setGrid(GridBase* grid) {
    if (grid_ != grid) Director::setNeedsRedraw();
    grid_ = grid;
}

void Node::transform() {
    Renderer::getInstance().pushModelView(nodeToParentTransform());
}

void Node::visit() {
    if (!visible_) return;
    // The grid captures the subtree drawn in its usual place, then draws the captured picture
    // through its mesh with the parent's model-view current again.
    GridBase* grid = grid_ && grid_->isActive() ? grid_.get() : nullptr;
    // An effect's held end state is drawn from its one capture, without the subtree.
    if (grid && grid->drawHeld()) return;
    // Capture starts before this node's transform is pushed and ends after it is popped, so the
    // mesh is drawn in the parent's space.
    if (grid) grid->beforeDraw();
    // Must be matched by the popModelView below; the early returns above come before the push and
    // so keep the stack balanced.
    transform();
    sortChildrenIfNeeded();
    // Indexing (not iterators) and a reference on the child being visited keep the walk safe
    // should a draw change the tree; no copy, so a steady frame allocates nothing.
    std::size_t i = 0;
    // Sorted order puts the negative children first, so one index serves both loops: with z-orders
    // -1, 0 and 3, the child at -1 is drawn, then this node, then 0 and 3 on top.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        RefPtr<Node> child = children_[i];
        child->visit();
    }
    draw();
    for (; i < children_.size(); ++i) {
        RefPtr<Node> child = children_[i];
        child->visit();
    }
    Renderer::getInstance().popModelView();
    if (grid) grid->afterDraw(this);
}

// --- Timers ------------------------------------------------------------------------------

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

void Node::schedule(const std::string& key, SelectorFunction callback, float interval, unsigned int repeat,
                    float delay) {
    // Off stage the timer waits, paused, for onEnter.
    getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, SelectorFunction callback, float delay) {
    // Interval 0 and repeat 0: the callback fires after the delay and is not repeated.
    schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate(int priority) {
    Scheduler* scheduler = getScheduler();
    // Both lambdas hold a plain pointer to this node and take no reference, so they depend on the
    // destructor removing everything scheduled for it. The calls are virtual and reach a
    // subclass's update and isUpdateIdle.
    scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
    scheduler->setUpdateIdleQuery(this, [this] { return isUpdateIdle(); });
}

void Node::setSchedulePoll(const std::string& key, std::function<double()> secondsUntilChange) {
    // The key names a timer of this node, the same key that was given to schedule.
    getScheduler()->setTimerPoll(key, this, std::move(secondsUntilChange));
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::pauseSchedulerAndActions() {
    // Affects this node alone; onExit reaches the children by its own walk. A pause made by hand
    // on stage lasts only until the next onEnter, which resumes everything for the node.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- Actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    ENG_FAIL_COND_V(action == nullptr, nullptr);
    // Off stage the action is added paused and starts moving when onEnter resumes this node.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Unlike the lookups by tag, this does not pass the node as target, so the action is
    // identified by its pointer alone.
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return getActionManager()->numberOfRunningActionsInTarget(this);
}

}  // namespace eng
