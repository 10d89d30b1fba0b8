// Instant actions do their work in the first step after they are run, once, and their
// reverses follow the documented pairs.
#include "ActionFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/FlipY.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Show.h"
#include "engine/actions/ToggleVisibility.h"
#include "engine/base/Value.h"
#include "engine/nodes/Sprite.h"

#include <functional>

namespace {

using namespace eng;
using actiontest::ActionFixture;

// Empty subclass that gives the hand-written TEST_F cases a suite of their own, because GoogleTest
// does not let TEST_F and TEST_P share one suite.
class InstantActionCalls : public ActionFixture {};

// One table row. The test runs setup, builds the action with make, swaps it for its reverse() when
// useReverse is set, steps once and then asks check for the verdict.
struct Case {
    const char* name;
    // A factory rather than a ready action: kCases is initialised before main() runs, and each
    // test needs a fresh action built while its fixture is alive.
    std::function<ActionInstant*()> make;
    bool useReverse;
    std::function<void(Sprite*)> setup;
    std::function<bool(Sprite*)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A row whose check a new sprite would already pass has to spoil the state in setup. Show hides
// the sprite first, and the reversed FlipX starts flipped; otherwise an action that did nothing
// would pass.
const Case kCases[] = {
    {"Show", [] { return Show::create(); }, false, [](Sprite* s) { s->setVisible(false); },
     [](Sprite* s) { return s->isVisible(); }},
    {"ShowReversedHides", [] { return Show::create(); }, true, [](Sprite*) {},
     [](Sprite* s) { return !s->isVisible(); }},
    {"Hide", [] { return Hide::create(); }, false, [](Sprite*) {}, [](Sprite* s) { return !s->isVisible(); }},
    {"HideReversedShows", [] { return Hide::create(); }, true, [](Sprite* s) { s->setVisible(false); },
     [](Sprite* s) { return s->isVisible(); }},
    {"ToggleVisibility", [] { return ToggleVisibility::create(); }, false, [](Sprite*) {},
     [](Sprite* s) { return !s->isVisible(); }},
    {"Place",
     [] {
         return Place::create({12, -3});
     },
     false, [](Sprite* s) { s->setPosition(1, 1); },
     [](Sprite* s) { return s->getPosition() == Vec2(12, -3); }},
    {"PlaceReversedPlacesAgain",
     [] {
         return Place::create({12, -3});
     },
     true, [](Sprite*) {}, [](Sprite* s) { return s->getPosition() == Vec2(12, -3); }},
    {"FlipX", [] { return FlipX::create(true); }, false, [](Sprite*) {},
     [](Sprite* s) { return s->isFlipX(); }},
    {"FlipXReversedUnflips", [] { return FlipX::create(true); }, true, [](Sprite* s) { s->setFlipX(true); },
     [](Sprite* s) { return !s->isFlipX(); }},
    {"FlipY", [] { return FlipY::create(true); }, false, [](Sprite*) {},
     [](Sprite* s) { return s->isFlipY() && !s->isFlipX(); }},
};

class InstantActions : public ActionFixture, public testing::WithParamInterface<Case> {};

TEST_P(InstantActions, ActsInTheFirstStep) {
    // The sprite has no parent to own it, so this reference keeps it alive through step(), which
    // also empties the autorelease pool.
    RefPtr<Sprite> sprite(Sprite::create());
    // With no parent to pass the event on, the test enters the sprite by hand and balances it with
    // onExit() at the end.
    sprite->onEnter();
    GetParam().setup(sprite.get());
    ActionInstant* action = GetParam().make();
    if (GetParam().useReverse) action = action->reverse();
    ASSERT_NE(action, nullptr);
    sprite->runAction(action);
    // The action is still counted here, so runAction() only queues it; the work and the removal
    // both belong to the step that follows.
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    step(1.0f / 30);
    EXPECT_TRUE(GetParam().check(sprite.get()));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    sprite->onExit();
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstantActions, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(InstantActionCalls, CallFuncVariantsPassTheirArguments) {
    int plain = 0;
    Node* seenNode = nullptr;
    Node* seenWithData = nullptr;
    void* seenData = nullptr;
    Ref* seenObject = nullptr;
    int data = 42;
    RefPtr<String> object(String::create("text"));
    step(0);  // only our reference is left
    // Taken as a baseline after the pool has let go, so the later checks measure only what the
    // action adds and gives back.
    const unsigned int before = object->getReferenceCount();

    node_->runAction(CallFunc::create([&] { ++plain; }));
    node_->runAction(CallFunc::createWithNode([&](Node* n) { seenNode = n; }));
    node_->runAction(CallFunc::createWithNodeAndData(
        [&](Node* n, void* d) {
            seenWithData = n;
            seenData = d;
        },
        &data));
    node_->runAction(CallFunc::createWithObject([&](Ref* o) { seenObject = o; }, object.get()));
    // The action holds its object until it goes.
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    step(0.1f);
    // The second step is there to catch a repeat: an action that stayed alive would raise plain to
    // 2.
    step(0.1f);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(seenNode, node_.get());
    EXPECT_EQ(seenWithData, node_.get());
    EXPECT_EQ(seenData, &data);
    EXPECT_EQ(seenObject, object.get());
    step(0);  // the pool lets go of the finished actions
    EXPECT_EQ(object->getReferenceCount(), before);
}

TEST_F(InstantActionCalls, CallFuncReverseCallsTheSameFunction) {
    int calls = 0;
    RefPtr<CallFunc> call(CallFunc::create([&] { ++calls; }));
    // The original call is never run itself. Its reverse and its clone each invoke the shared
    // lambda once, which gives the 2 expected below.
    node_->runAction(call->reverse());
    node_->runAction(call->clone());
    step(0.1f);
    EXPECT_EQ(calls, 2);
}

TEST_F(InstantActionCalls, RemoveSelfTakesTheNodeOffItsParentAndStopsItsActions) {
    RefPtr<Node> parent(Node::create());
    parent->onEnter();
    // Only the parent keeps the child alive, so this pointer may dangle once RemoveSelf has run.
    // After the step the test looks at the parent and the counter, not at the child.
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(RemoveSelf::create());
    int later = 0;
    // Must be queued after RemoveSelf and before the step: both are then due in the same frame,
    // and the counter shows whether removal cut off the second one.
    child->runAction(CallFunc::create([&] { ++later; }));
    step(0.1f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(later, 0) << "clean-up stopped the action queued after the removal";
    parent->onExit();
}

}  // namespace
