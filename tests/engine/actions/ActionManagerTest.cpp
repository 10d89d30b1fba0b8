// The action manager: per-target lists, tags, pausing with the node's stage state, removal
// from inside a step, and the references it holds.
#include "ActionFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "tests/support/LogCapture.h"

#include <vector>

namespace {

using namespace eng;
using actiontest::ActionFixture;

// Runs actions on nodes through the director and reads the outcome back from node positions,
// action counts, captured log text and live object counts. Queuing an action moves nothing by
// itself: time passes when a test calls step(), which hands the same dt to the running targets in
// turn. Nodes that a test creates itself must enter the stage before their actions advance, and
// they leave it again at the end of the test. Tests that count objects step by zero first, so that
// pending autoreleases do not distort the numbers.
class ActionManagerBehaviour : public ActionFixture {};

// Looked up on each call, so no manager pointer is kept across the fixture's director resets.
ActionManager* manager() {
    return Director::getInstance()->getActionManager();
}

TEST_F(ActionManagerBehaviour, TagsFindAndStopActions) {
    Action* move = node_->runAction(MoveBy::create(1, {10, 0}));
    move->setTag(7);
    Action* turn = node_->runAction(RotateBy::create(1, 90));
    turn->setTag(8);
    EXPECT_EQ(node_->numberOfRunningActions(), 2u);
    EXPECT_EQ(node_->getActionByTag(7), move);
    EXPECT_EQ(node_->getActionByTag(8), turn);
    EXPECT_EQ(node_->getActionByTag(9), nullptr);
    // The move is stopped before its first frame, so x must still be 0 after the step, while the
    // turn reaches half of its 90 degrees.
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0);
    EXPECT_NEAR(node_->getRotation(), 45, 1e-4);
    node_->stopAction(turn);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_FALSE(manager()->hasRunningActions());
}

TEST_F(ActionManagerBehaviour, ActionsOfANodeOffStageWaitUntilItEnters) {
    RefPtr<Node> offStage(Node::create());
    offStage->runAction(MoveBy::create(1, {10, 0}));
    EXPECT_TRUE(manager()->isTargetPaused(offStage.get()));
    // One action is queued, yet a paused target does not count as running.
    EXPECT_FALSE(manager()->hasRunningActions());
    step(0.5f);
    EXPECT_FLOAT_EQ(offStage->getPositionX(), 0);
    offStage->onEnter();
    // The half second spent off stage is not made up: the move covers 10 * 0.5 = 5 from here.
    step(0.5f);
    EXPECT_NEAR(offStage->getPositionX(), 5, 1e-4);
    offStage->onExit();
    step(0.5f);
    EXPECT_NEAR(offStage->getPositionX(), 5, 1e-4);
    offStage->onEnter();
    // Two half seconds on stage add up to the full duration, so the move resumes at 5 and ends at
    // 10.
    step(0.5f);
    EXPECT_NEAR(offStage->getPositionX(), 10, 1e-4);
    offStage->onExit();
}

TEST_F(ActionManagerBehaviour, RunningTheSameActionTwiceIsRefused) {
    // The capture must exist before the second runAction, whose refusal is known by its message.
    testsupport::LogCapture log;
    Action* move = MoveBy::create(1, {10, 0});
    node_->runAction(move);
    node_->runAction(move);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    EXPECT_TRUE(log.contains("already running"));
}

TEST_F(ActionManagerBehaviour, AnActionRunsOnOneTargetAtATime) {
    testsupport::LogCapture log;
    RefPtr<Node> other(Node::create());
    other->onEnter();
    // The reference held here keeps the action alive after it finishes on the first node, so that
    // it can run on the second.
    RefPtr<ActionInterval> move(MoveBy::create(0.5f, {10, 0}));
    node_->runAction(move.get());
    other->runAction(move.get());
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_TRUE(log.contains("another target"));
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-4);
    // Once it has finished, the same action may run anywhere.
    other->runAction(move.get());
    step(0.5f);
    EXPECT_NEAR(other->getPositionX(), 10, 1e-4);
    other->onExit();
}

TEST_F(ActionManagerBehaviour, AnActionMayStopItselfAndOthersDuringAStep) {
    RefPtr<Node> other(Node::create());
    other->onEnter();
    other->runAction(MoveBy::create(1, {10, 0}));
    // The callback captures plain pointers; the RefPtrs in the fixture and in this test outlive
    // the steps that call it.
    Node* n = node_.get();
    Node* o = other.get();
    node_->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(0.1f, 1), CallFunc::create([n, o] {
                                                   n->stopAllActions();
                                                   o->stopAllActions();
                                               }))));
    // Queued last on the same node. Had it been stepped in that frame, y would be 5 instead of 0.
    node_->runAction(MoveBy::create(1, {0, 10}));
    step(0.5f);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    // The move queued behind the stopping action did not run.
    EXPECT_FLOAT_EQ(node_->getPositionY(), 0);
    // One more frame runs over the lists that were emptied in the middle of the previous step.
    step(0.5f);
    other->onExit();
}

TEST_F(ActionManagerBehaviour, ActionsAddedDuringAStepStartInTheNextFrame) {
    Node* n = node_.get();
    node_->runAction(CallFunc::create([n] { n->runAction(MoveBy::create(1, {10, 0})); }));
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0);
    // The finished call has left the list and the new move waits in it without having received the
    // 0.5 s of this frame.
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 5, 1e-4);
}

// The manager holds its targets side by side: targets joining during a step move them, and the
// step goes on with the right ones.
TEST_F(ActionManagerBehaviour, ManyTargetsJoiningDuringAStepLeaveTheStepIntact) {
    constexpr int kJoining = 200;
    std::vector<RefPtr<Node>> joining;
    for (int i = 0; i < kJoining; ++i) {
        joining.emplace_back(Node::create());
        // Entering the stage first matters: on a paused node the moves would not advance in the
        // second step either.
        joining.back()->onEnter();
    }
    RefPtr<Node> after(Node::create());
    after->onEnter();
    node_->runAction(CallFunc::create([&joining] {
        for (const RefPtr<Node>& n : joining) n->runAction(MoveBy::create(1, {10, 0}));
    }));
    // Queued after node_, so this target's turn comes once the callback has already added the 200
    // others.
    after->runAction(MoveBy::create(1, {0, 10}));
    step(0.5f);
    // The target after the one that added all the others stepped in this frame; the new ones
    // start in the next.
    EXPECT_NEAR(after->getPositionY(), 5, 1e-4);
    for (const RefPtr<Node>& n : joining) EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    step(0.5f);
    EXPECT_NEAR(after->getPositionY(), 10, 1e-4);
    for (const RefPtr<Node>& n : joining) EXPECT_NEAR(n->getPositionX(), 5, 1e-4);
    for (const RefPtr<Node>& n : joining) n->onExit();
    after->onExit();
}

// A scene taken down removes its targets one at a time: each is let go at once, and the
// targets left (the list swept under them when most are gone) go on stepping, as do those
// that run again.
TEST_F(ActionManagerBehaviour, TargetsRemovedOneByOneAreLetGoAndTheOthersStepOn) {
    constexpr int kTargets = 64;
    // Drains earlier autoreleases before the baseline is read; objects freed later would make the
    // final count fall below it.
    step(0);
    const std::size_t baseline = Ref::liveObjectCount();
    std::vector<Node*> nodes;
    for (int i = 0; i < kTargets; ++i) {
        Node* n = Node::create();
        // This reference belongs to the test. The first step drains the one from create(), so
        // after removal a count of 1 proves that the manager has let go.
        n->retain();
        n->onEnter();
        n->runAction(MoveBy::create(1, {10, 0}));
        nodes.push_back(n);
    }
    step(0.25f);
    // Three quarters go, which sweeps the list; the fourth that stays steps on.
    for (int i = 0; i < kTargets; ++i)
        if (i % 4 != 0) {
            manager()->removeAllActionsFromTarget(nodes[i]);
            EXPECT_EQ(nodes[i]->getReferenceCount(), 1u) << "target " << i;
        }
    // A removed target joins again with a new move: y gains 2.5 in the next quarter second while x
    // stays at the 2.5 reached before removal.
    nodes[1]->runAction(MoveBy::create(1, {0, 10}));
    step(0.25f);
    for (int i = 0; i < kTargets; ++i)
        EXPECT_NEAR(nodes[i]->getPositionX(), i % 4 == 0 ? 5 : 2.5, 1e-4) << "target " << i;
    EXPECT_NEAR(nodes[1]->getPositionY(), 2.5, 1e-4);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(nodes[1]), 1u);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(nodes[2]), 0u);
    for (Node* n : nodes) {
        n->onExit();
        // Leaving the stage only pauses the actions. They must be removed too, or the manager's
        // references would keep the nodes above the baseline.
        manager()->removeAllActionsFromTarget(n);
        n->release();
    }
    step(0);
    EXPECT_FALSE(manager()->hasRunningActions());
    EXPECT_EQ(Ref::liveObjectCount(), baseline);
}

TEST_F(ActionManagerBehaviour, TheManagerKeepsATargetAliveWhileItHasActions) {
    step(0);
    const std::size_t baseline = Ref::liveObjectCount();
    {
        // No RefPtr here: once the pool drains, only the manager's reference could keep the node
        // alive.
        Node* loose = Node::create();
        loose->onEnter();
        loose->runAction(MoveBy::create(0.5f, {10, 0}));
        loose->onExit();  // paused: it would wait for ever, so clean it up
        loose->cleanup();
    }
    step(0.1f);
    EXPECT_EQ(Ref::liveObjectCount(), baseline);

    int calls = 0;
    {
        Node* loose = Node::create();
        loose->onEnter();
        loose->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; })));
    }
    // The move ends at 0.5 s, in the second frame, and the call runs then. The third frame shows
    // that it does not run again.
    step(0.25f, 3);
    EXPECT_EQ(calls, 1) << "the node lived until its sequence ended";
    step(0);
    EXPECT_EQ(Ref::liveObjectCount(), baseline);
}

TEST_F(ActionManagerBehaviour, RemoveAllActionsClearsEveryTarget) {
    RefPtr<Node> other(Node::create());
    other->onEnter();
    other->runAction(MoveBy::create(1, {10, 0}));
    node_->runAction(MoveBy::create(1, {10, 0}));
    EXPECT_TRUE(manager()->hasRunningActions());
    manager()->removeAllActions();
    EXPECT_FALSE(manager()->hasRunningActions());
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    other->onExit();
}

TEST_F(ActionManagerBehaviour, AStoppedActionCanRunAgainFromItsStart) {
    // Held here because stopping drops the manager's reference, and the same object is run again.
    RefPtr<ActionInterval> move(MoveBy::create(1, {10, 0}));
    node_->runAction(move.get());
    step(0.5f);
    node_->stopAllActions();
    node_->runAction(move.get());
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-4);
    // The count tells a restart from a resumption: both reach x = 10, but a resumed move would
    // have finished, while the restarted one has half a second left.
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
}

}  // namespace
