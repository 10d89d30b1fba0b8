/*
 * Checks the behaviour of scene graph nodes: transforms, child order, cascading opacity and
 * colour, life cycle, timers, actions, grids and parallax. Some tests call onEnter() or visit() on
 * a free-standing tree, while those about timers and actions run a scene in the shared director
 * and step frames by hand. The fixture resets that director around each test so that no scene is
 * carried over. Small node subclasses write to logs or counters owned by the test, which then
 * compares them with worked-out values.
 */
#include "engine/Director.h"
#include "engine/actions/GridBase.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Node;
using eng::Rect;
using eng::RefPtr;
using eng::Size;
using eng::Vec2;

// Rotation goes through floating-point sines and cosines, so exact equality would be too strict.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expectNear(const Rect& actual, const Rect& expected) {
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// TearDown runs before the pool member is destroyed, so the director is reset while the pool still
// exists.
struct NodeTest : testing::Test {
    eng::AutoreleasePool pool;
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override { eng::Director::getInstance()->reset(); }
};

struct TransformCase {
    const char* name;
    // The position is in the parent's units, the anchor a fraction of the size: (0.5, 0.5) is the
    // centre and (1, 1) the top-right corner.
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation, skewX;
    bool ignoreAnchor;
    Vec2 worldOfOrigin;  // where the local (0, 0) lands in the parent
    // The upright box around the transformed content, in the parent's space. Its size stays
    // positive even when a scale is negative.
    Rect boundingBox;
};

TEST_F(NodeTest, TransformsPlaceTheContentWhereTheNumbersSay) {
    // The origin lands at position − anchor × size × scale when nothing is turned: 100 − 0.5 × 20
    // = 90, or 80 at scale 2. Mirrored on x it lies right of the anchor, 50 + 10 = 60, while the
    // box still starts at 40. The 45° skew moves the top edge by 10 × tan 45° = 10, which widens
    // the box from 10 to 20.
    const TransformCase cases[] = {
        {"centred anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, 0, false, {90, 45}, {90, 45, 20, 10}},
        {"scaled about the anchor",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         2,
         2,
         0,
         0,
         false,
         {80, 40},
         {80, 40, 40, 20}},
        // Clockwise: the corner 10 left and 5 below the anchor turns to 5 left and 10 above it.
        {"rotated 90 clockwise",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         90,
         0,
         false,
         {95, 60},
         {95, 40, 10, 20}},
        {"anchor ignored for placement",
         {10, 10},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         0,
         0,
         true,
         {10, 10},
         {10, 10, 20, 10}},
        {"bottom-left anchor", {5, 7}, {0, 0}, {20, 10}, 1, 1, 0, 0, false, {5, 7}, {5, 7, 20, 10}},
        {"top-right anchor", {5, 7}, {1, 1}, {20, 10}, 1, 1, 0, 0, false, {-15, -3}, {-15, -3, 20, 10}},
        {"mirrored on x", {50, 50}, {0.5f, 0.5f}, {20, 10}, -1, 1, 0, 0, false, {60, 45}, {40, 45, 20, 10}},
        {"skewed 45 on x", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, false, {0, 0}, {0, 0, 20, 10}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setSkewX(c.skewX);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(node->nodeToParentTransform().apply(Vec2{0, 0}), c.worldOfOrigin);
        expectNear(node->boundingBox(), c.boundingBox);
        // The inverse brings every point back.
        Vec2 corner{c.size.width, c.size.height};
        // The far corner is used because the origin alone would not show a wrong scale or rotation
        // in the inverse.
        expectNear(node->parentToNodeTransform().apply(node->nodeToParentTransform().apply(corner)), corner);
    }
}

TEST_F(NodeTest, ConversionsWalkTheParentChain) {
    RefPtr<Node> parent = Node::create();
    parent->setAnchorPoint(Vec2{0, 0});
    parent->setContentSize(Size{50, 50});
    parent->setPosition(Vec2{100, 100});
    parent->setScale(2);
    Node* child = Node::create();
    child->setAnchorPoint(Vec2{0.5f, 0.5f});
    child->setContentSize(Size{4, 4});
    child->setPosition(Vec2{10, 10});
    parent->addChild(child);

    // The child's corner is at (8, 8) in the parent, scaled twice and moved by (100, 100).
    expectNear(child->convertToWorldSpace(Vec2{0, 0}), Vec2{116, 116});
    // The AR variants measure from the anchor instead of the bottom-left corner. The anchor is at
    // (10, 10) in the parent, so it lands at 10 × 2 + 100 = 120.
    expectNear(child->convertToWorldSpaceAR(Vec2{0, 0}), Vec2{120, 120});
    // Backwards: (120 − 100) / 2 = 10 in the parent, less the child's corner at 8, leaves 2.
    expectNear(child->convertToNodeSpace(Vec2{120, 120}), Vec2{2, 2});
    expectNear(child->convertToNodeSpaceAR(Vec2{120, 120}), Vec2{0, 0});
    expectNear(parent->convertToNodeSpace(Vec2{120, 120}), Vec2{10, 10});

    // A cached transform follows every later change of the parent.
    parent->setPosition(Vec2{0, 0});
    expectNear(child->convertToWorldSpaceAR(Vec2{0, 0}), Vec2{20, 20});
    parent->setRotation(90);
    // Before the turn the anchor is at (20, 20); a clockwise quarter turn takes (x, y) to (y, −x).
    expectNear(child->convertToWorldSpaceAR(Vec2{0, 0}), Vec2{20, -20});
}

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndReorderCountsAsArrival) {
    RefPtr<Node> parent = Node::create();
    // Tags are 10 plus the index, so the sorted list reads 11 and 14 at z -1, 12 and 13 at z 0,
    // and 10 at z 2.
    const int zs[] = {2, -1, 0, 0, -1};
    std::vector<Node*> made;
    for (int i = 0; i < 5; ++i) {
        Node* child = Node::create();
        parent->addChild(child, zs[i], 10 + i);
        made.push_back(child);
    }
    auto tags = [&] {
        std::vector<int> result;
        for (Node* child : parent->getChildren()) result.push_back(child->getTag());
        return result;
    };
    EXPECT_EQ(tags(), (std::vector<int>{11, 14, 12, 13, 10}));
    parent->reorderChild(made[2], 0);  // same z, arrives again: after its equal
    EXPECT_EQ(tags(), (std::vector<int>{11, 14, 13, 12, 10}));
    // Changing z on the child itself must also move it in the parent's list, without a call to
    // reorderChild().
    made[0]->setZOrder(-5);
    EXPECT_EQ(tags(), (std::vector<int>{10, 11, 14, 13, 12}));

    EXPECT_EQ(parent->getChildByTag(13), made[3]);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);
    parent->removeChildByTag(13);
    EXPECT_EQ(parent->getChildByTag(13), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 4u);
    // A node already in a tree is refused by a second parent.
    RefPtr<Node> other = Node::create();
    other->addChild(made[1]);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // The refusal must leave the first parent's link as it was, not merely keep the node out of
    // the second.
    EXPECT_EQ(made[1]->getParent(), parent.get());
    // Nor may a node join its own subtree.
    made[1]->addChild(parent);
    // Accepting it would close a loop, since made[1] is itself a child of parent, and walks
    // through the tree would not end.
    EXPECT_EQ(made[1]->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet

    parent->setCascadeOpacityEnabled(true);
    // The displayed value is the product of both: 128 × 128/255 is about 64. The child's own
    // opacity stays 128, so the cascade can be undone later.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is scaled by the child's displayed 64, not by the child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    // The change passes through two levels: the child shows 128 again, and the grandchild takes
    // that over.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setColor(eng::Color3B{255, 128, 0});
    parent->setCascadeColorEnabled(true);
    child->setColor(eng::Color3B{128, 255, 255});
    // Each channel is multiplied separately: 255 × 128/255 = 128 for green, and the parent's zero
    // blue wipes out the child's 255.
    EXPECT_EQ(child->getDisplayedColor(), (eng::Color3B{128, 128, 0}));
    // A child that joins a cascading parent takes its colour at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), (eng::Color3B{255, 128, 0}));
}

// Writes one line per life-cycle call and then hands over to Node. The log is borrowed and must
// outlive any call made on the node.
struct Recorder : Node {
    static Recorder* create(std::vector<std::string>* log, std::string name) {
        auto* node = new Recorder();
        node->log_ = log;
        node->name_ = std::move(name);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // Logged before the base call, which is what reaches the children, so a parent's line
        // comes ahead of theirs. onExit() and cleanup() keep the same order.
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Node::cleanup();
    }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(NodeTest, TimersWaitOffStageAndFollowTheNodeOnAndOff) {
    auto* director = eng::Director::getInstance();
    RefPtr<Node> node = Node::create();
    int fired = 0;
    node->schedule("tick", [&](float) { ++fired; });
    int updates = 0;
    struct Updater : Node {
        int* count;
        void update(float) override { ++*count; }
    };
    // The object starts with one reference from new and the RefPtr adds its own. Dropping the
    // first leaves the RefPtr as sole owner.
    RefPtr<Updater> updater(new Updater());
    updater->release();
    // Must be set before a frame can run the timer, as update() writes through this pointer.
    updater->count = &updates;
    updater->scheduleUpdate();

    director->stepFrame(0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(updates, 0);
    // Off stage the timer is only held back, not dropped.
    EXPECT_TRUE(node->isScheduled("tick"));

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(node);
    scene->addChild(updater);
    director->runWithScene(scene);
    director->stepFrame(0.1f);  // the scene enters after this frame's timers
    director->stepFrame(0.1f);
    // Two frames have run but just one tick is counted, because the node was not yet on stage when
    // the first frame ran its timers.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(updates, 1);

    // Off stage without cleanup: paused, still scheduled; back on stage: running again.
    node->removeFromParent(false);
    director->stepFrame(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    director->stepFrame(0.1f);
    // The scene is already running, so the node enters as it is added and the very next frame
    // fires its timer.
    EXPECT_EQ(fired, 2);
    // Removal with cleanup ends the timers.
    node->removeFromParent(true);
    // The RefPtr still holds the node, so the timer ended through the cleanup and not because the
    // node was destroyed.
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeTest, LifeCycleReachesTheWholeSubtreeInOrder) {
    std::vector<std::string> log;
    RefPtr<Node> root = Recorder::create(&log, "root");
    Node* child = Recorder::create(&log, "child");
    root->addChild(child);
    // Called by hand, without a director or a scene, so the log holds nothing but the calls made
    // here.
    root->onEnter();
    EXPECT_TRUE(child->isRunning());
    Node* late = Recorder::create(&log, "late");
    root->addChild(late);  // joins a running tree: enters at once
    EXPECT_TRUE(late->isRunning());
    root->removeChild(late);
    root->onExit();
    EXPECT_FALSE(child->isRunning());
    // Only the removed node is cleaned up. The root merely leaves the stage, so neither it nor the
    // child logs a cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"enter root", "enter child", "enter late", "exit late",
                                             "cleanup late", "exit root", "exit child"}));
}

// Builds no geometry; it notes when its two hooks are called and which transform is in force at
// that moment. The starting -1 differs from the expected 10, so a hook that never ran is noticed.
struct FakeGrid : eng::GridBase {
    std::vector<std::string>* log = nullptr;
    float beforeX = -1, afterX = -1;  // x translation of the model-view at each call
    void beforeDraw() override {
        log->push_back("before");
        beforeX = eng::Renderer::getInstance().getModelView().m[12];
    }
    void afterDraw(Node* target) override {
        log->push_back(target->getName() + " after");
        afterX = eng::Renderer::getInstance().getModelView().m[12];
    }
    void restore() override {}
    void buildQuads(std::vector<eng::V3F_C4B_T2F_Quad>&) const override {}
};

// Draws nothing, but records its turn and the model-view x, which shows whether the node's own
// transform was applied before draw().
struct DrawLogger : Node {
    std::vector<std::string>* log = nullptr;
    float drawnAtX = -1;
    void draw() override {
        log->push_back(getName() + " draw");
        drawnAtX = eng::Renderer::getInstance().getModelView().m[12];
    }
};

TEST_F(NodeTest, ActiveGridBracketsTheSubtreeInTheParentsSpace) {
    std::vector<std::string> log;
    RefPtr<Node> root = Node::create();
    root->setPosition(Vec2{10, 0});
    RefPtr<DrawLogger> target(new DrawLogger());
    target->release();
    target->log = &log;
    target->setName("target");
    target->setPosition(Vec2{5, 0});
    RefPtr<DrawLogger> child(new DrawLogger());
    child->release();
    child->log = &log;
    child->setName("child");
    // A negative z puts the child ahead of its parent's own draw, so the log shows that the grid
    // encloses both.
    target->addChild(child, -1);
    root->addChild(target);
    RefPtr<FakeGrid> grid(new FakeGrid());
    grid->release();
    grid->log = &log;
    grid->setActive(true);
    target->setGrid(grid);

    root->visit();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "child draw", "target draw", "target after"}));
    // Both hooks see only the root's 10. The target's 5 is added after the first hook and taken
    // off before the second, so its own draw sees 10 + 5 = 15.
    EXPECT_FLOAT_EQ(grid->beforeX, 10);
    EXPECT_FLOAT_EQ(grid->afterX, 10);
    EXPECT_FLOAT_EQ(target->drawnAtX, 15);

    log.clear();
    // The grid stays attached; being inactive is enough to leave out both hooks.
    grid->setActive(false);
    root->visit();
    EXPECT_EQ(log, (std::vector<std::string>{"child draw", "target draw"}));
    // Invisible: neither the node nor its children are drawn.
    log.clear();
    target->setVisible(false);
    root->visit();
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, ActionsOfANodeOffStageWaitForItToEnter) {
    auto* director = eng::Director::getInstance();
    RefPtr<Node> node = Node::create();
    node->runAction(eng::MoveBy::create(1.0f, Vec2{30, 0}));
    // The action is registered at once even though it cannot advance yet.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    director->stepFrame(0.5f);
    // The half second spent off stage is not used up: the move still has its full second ahead.
    expectNear(node->getPosition(), Vec2{0, 0});

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(node);
    director->runWithScene(scene);
    director->stepFrame(0);  // enters
    director->stepFrame(0.5f);
    // Half of the one-second move: 30 × 0.5 = 15.
    expectNear(node->getPosition(), Vec2{15, 0});
    node->removeFromParent(false);  // paused, kept
    director->stepFrame(0.25f);
    expectNear(node->getPosition(), Vec2{15, 0});
    scene->addChild(node);
    // The quarter second spent off stage does not count, so this half second completes the move at
    // exactly 30.
    director->stepFrame(0.5f);
    expectNear(node->getPosition(), Vec2{30, 0});
    // One more frame, so that the finished action is gone by the time the running ones are
    // counted.
    director->stepFrame(0.1f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(NodeTest, ANodeRemovingItselfInItsCallbackLivesUntilTheFrameEnds) {
    auto* director = eng::Director::getInstance();
    struct SelfRemover : Node {
        int* destroyed = nullptr;
        int afterRemoval = 0;
        // The counter lives in the test, since the node's own fields cannot be read once it has
        // been destroyed.
        ~SelfRemover() override { ++*destroyed; }
    };
    int destroyed = 0;
    eng::Scene* scene = eng::Scene::create();
    auto* node = new SelfRemover();
    node->destroyed = &destroyed;
    // The callback captures a plain pointer. A counted reference held by the node's own timer
    // would keep the node alive for as long as the timer existed.
    node->schedule("bye", [node](float) {
        node->removeFromParent();
        ++node->afterRemoval;  // still a live object here
        EXPECT_EQ(node->getParent(), nullptr);
    });
    scene->addChild(node);
    node->release();  // the scene holds the only reference
    director->runWithScene(scene);
    director->stepFrame(0);  // enters
    // The node has entered, but its callback has not run yet.
    EXPECT_EQ(destroyed, 0);
    director->stepFrame(0.1f);  // fires, removes itself, and is gone when the frame ends
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ParallaxChildrenMoveByTheirRatio) {
    RefPtr<eng::ParallaxNode> parallax = eng::ParallaxNode::create();
    Node* far = Node::create();
    Node* near = Node::create();
    // The third argument is the ratio and the fourth the offset: x is 10 + 0.5 × 100 = 60, and the
    // zero ratio on y holds it at 20.
    parallax->addChild(far, 0, Vec2{0.5f, 0}, Vec2{10, 20});
    parallax->addChild(near, 1, Vec2{2, 1}, Vec2{0, 0});
    parallax->setPosition(Vec2{100, 40});
    parallax->visit();
    // On screen: offset + ratio × the parallax node's position.
    expectNear(far->convertToWorldSpace(Vec2{0, 0}), Vec2{60, 20});
    // The ratio of 2 moves this child twice as far as its parent on x, 2 × 100 = 200, and in step
    // with it on y, 1 × 40 = 40.
    expectNear(near->convertToWorldSpace(Vec2{0, 0}), Vec2{200, 40});
}

}  // namespace
