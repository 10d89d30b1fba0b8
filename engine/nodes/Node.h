#pragma once
// The scene graph's element: a transform (position, anchor, size, scale, rotation, skew), a
// z-ordered list of children, colour and opacity that may cascade to children, timers and
// actions. Coordinates are points with y growing upwards; the node's local space has its
// origin at the bottom-left of its content.
#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/ObjectPool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class ActionManager;
class GridBase;
class Scheduler;

using SelectorFunction = std::function<void(float dt)>;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    // A repeat count for schedule(): run until unscheduled.
    static constexpr unsigned int kRepeatForever = 0xFFFFFFFEu;

    static Node* create();
    ~Node() override;
    // Nodes are carved from a pool of their own in the order they are made (see ObjectPool).
    static ObjectPool& pool();
    static void* operator new(std::size_t bytes) { return pool().allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { pool().release(block, bytes); }

    // --- Transform -----------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // Anchor as a fraction of the content size; rotations and scales happen around it.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    // Layers and scenes ignore their anchor for placement (their position is their origin).
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotationX_; }
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    float getRotationX() const { return rotationX_; }
    float getRotationY() const { return rotationY_; }
    // Degrees.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    // Depth used by 3D grid effects (page turn) and vertex z; not a sort key.
    void setVertexZ(float z) { vertexZ_ = z; }
    float getVertexZ() const { return vertexZ_; }

    // Node space to parent space, and the inverse; cached with dirty flags.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- Tree ----------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Children sorted by z-order, ties in order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    int getZOrder() const { return zOrder_; }
    // Changes the z-order as a sort key within the parent.
    void setZOrder(int zOrder);
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Appearance ----------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // When enabled, children show this node's opacity/colour multiplied into their own.
    void setCascadeOpacityEnabled(bool enabled);
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    // Sprites and labels whose RGB should be pre-multiplied by opacity override this.
    virtual bool isOpacityModifyRGB() const { return false; }
    virtual void setOpacityModifyRGB(bool) {}

    // --- Life cycle ----------------------------------------------------------------------
    // Called when the node (or an ancestor) joins / leaves the running scene.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    // Stops actions and timers of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Drawing -------------------------------------------------------------------------
    // Walks the subtree: children with z < 0, this node's draw(), then the rest.
    virtual void visit();
    // Draws this node alone, in its own space (the current model-view is set).
    virtual void draw() {}
    // A grid effect, when running, renders the subtree into a texture and draws it distorted.
    GridBase* getGrid() const { return grid_.get(); }
    void setGrid(GridBase* grid);

    // --- Timers --------------------------------------------------------------------------
    // interval 0: every frame. Timers of a node off stage are paused until it enters.
    void schedule(const std::string& key, SelectorFunction callback, float interval = 0,
                  unsigned int repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, SelectorFunction callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    // update(dt) every frame, lower priority values first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float) {}
    // Render on demand: true while update() has nothing to change (frames need not be drawn for
    // it). Nodes that know when they are at rest say so; the default is "may change".
    virtual bool isUpdateIdle() const { return false; }
    // The timer only polls: whatever it changes goes through the setters, so a firing alone
    // does not make a frame draw. secondsUntilChange (optional) is a lower bound of the time
    // before a firing can find something to change (a clock: the next minute).
    void setSchedulePoll(const std::string& key, std::function<double()> secondsUntilChange = {});
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- Actions -------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

  protected:
    Node();
    virtual bool init() { return true; }
    void setTransformDirty();
    void sortChildrenIfNeeded() const;
    // Applies this node's transform to the current model-view before draw().
    void transform();

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotationX_ = 0, rotationY_ = 0;
    float skewX_ = 0, skewY_ = 0;
    float vertexZ_ = 0;
    bool ignoreAnchorPointForPosition_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // each child retained
    mutable bool childrenSorted_ = true;
    int zOrder_ = 0;
    unsigned long long arrivalOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;

    bool visible_ = true;
    bool running_ = false;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    RefPtr<GridBase> grid_;
};

}  // namespace eng
