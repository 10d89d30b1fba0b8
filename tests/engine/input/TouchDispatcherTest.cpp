/*
 * Drives a touch dispatcher directly with raw finger events and compares what its delegates heard
 * with what they should have heard. The recorders of a test append to one journal, so a single
 * comparison checks phases, finger ids and the order across handlers. A point converter installed
 * before each test flips y, which lets a test tell converted locations from view ones. The cases
 * cover priority, claiming and swallowing, several fingers, delegates that come, go or die during
 * a dispatch, a repeated down and switched-off dispatch.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used by the fixture's converter: a view y of 20 becomes 100 - 20 = 80.
constexpr float kViewHeight = 100;

using Journal = std::vector<std::string>;

// Records every callback as "name:phase:id" into a shared journal.
class Recorder : public eng::TouchDelegate {
  public:
    // The journal is held by reference and must outlive the recorder. The claims flag is what
    // onTouchBegan returns, so false makes a handler that hears the began and nothing after it.
    Recorder(std::string name, std::vector<std::string>& journal, bool claims = true)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}

    bool onTouchBegan(eng::Touch* touch) override {
        note("began", touch);
        // The hook runs after the entry is written, so the journal shows the callback even when
        // the hook unregisters this handler.
        if (onBegan) onBegan(touch);
        return claims_;
    }
    void onTouchMoved(eng::Touch* touch) override {
        note("moved", touch);
        if (onMoved) onMoved(touch);
    }
    void onTouchEnded(eng::Touch* touch) override {
        note("ended", touch);
        if (onEnded) onEnded(touch);
    }
    void onTouchCancelled(eng::Touch* touch) override { note("cancelled", touch); }

    // Optional hooks that let a test change the dispatcher from inside a callback; an empty one is
    // skipped.
    std::function<void(eng::Touch*)> onBegan, onMoved, onEnded;
    // Overwritten by each callback, so after a sequence they describe the last event only.
    eng::Vec2 lastLocation, lastPrevious, lastStart, lastInView;

  private:
    // Copies the locations out while the callback runs, so a test can check them after the touch
    // has ended.
    void note(const char* phase, eng::Touch* touch) {
        journal_.push_back(name_ + ":" + phase + ":" + std::to_string(touch->getId()));
        lastLocation = touch->getLocation();
        lastPrevious = touch->getPreviousLocation();
        lastStart = touch->getStartLocation();
        lastInView = touch->getLocationInView();
    }
    std::string name_;
    std::vector<std::string>& journal_;
    bool claims_;
};

class TouchDispatcherTest : public testing::Test {
  protected:
    void SetUp() override {
        // A new dispatcher for each test, so that registrations and fingers still down do not
        // carry over into the next one.
        dispatcher_ = eng::TouchDispatcher::create();
        // A view 100 px high: GL y is measured from the bottom.
        dispatcher_->setPointConverter([](const eng::Vec2& p) { return eng::Vec2{p.x, kViewHeight - p.y}; });
    }
    eng::RefPtr<eng::TouchDispatcher> dispatcher_;
    std::vector<std::string> journal_;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndTiesInRegistrationOrder) {
    struct Registration {
        const char* name;
        int priority;
    };
    // The names spell the expected order, not the order of the table: a (-3), b (0), then c, d and
    // e, which share 5 and were added in that order.
    const Registration registrations[] = {{"c", 5}, {"a", -3}, {"d", 5}, {"b", 0}, {"e", 5}};
    // The unique_ptr keeps each recorder at a fixed address while the vector grows; the raw
    // pointers handed to the dispatcher depend on that.
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (const auto& r : registrations) {
        // None of them claims, so the began travels on through all five.
        recorders.push_back(std::make_unique<Recorder>(r.name, journal_, false));
        dispatcher_->addTargetedDelegate(recorders.back().get(), r.priority, false);
    }
    dispatcher_->touchesBegan(0, {1, 1});
    EXPECT_EQ(journal_, (Journal{"a:began:0", "b:began:0", "c:began:0", "d:began:0", "e:began:0"}));

    // A priority change moves the handler; its registration order still breaks the tie.
    dispatcher_->setPriority(5, recorders[1].get());
    journal_.clear();
    dispatcher_->touchesBegan(1, {1, 1});
    // recorders[1] is "a", registered second, so among the fives it falls between c, registered
    // first, and d, registered third.
    EXPECT_EQ(journal_, (Journal{"b:began:1", "c:began:1", "a:began:1", "d:began:1", "e:began:1"}));
}

// declines returns false, so its swallow flag has no effect and the began goes on to swallower.
// That claim ends the walk before later is asked, and the move and the up then go to the claimer
// alone.
TEST_F(TouchDispatcherTest, SwallowingClaimStopsTheOthersButAnUnclaimedTouchGoesOn) {
    Recorder declines("declines", journal_, false), swallower("swallower", journal_),
        later("later", journal_);
    dispatcher_->addTargetedDelegate(&declines, 0, true);  // swallows only what it claims
    dispatcher_->addTargetedDelegate(&swallower, 1, true);
    dispatcher_->addTargetedDelegate(&later, 2, false);
    dispatcher_->touchesBegan(0, {10, 20});
    dispatcher_->touchesMoved({0}, {{11, 21}});
    dispatcher_->touchesEnded(0, {12, 22});
    EXPECT_EQ(journal_,
              (Journal{"declines:began:0", "swallower:began:0", "swallower:moved:0", "swallower:ended:0"}));
}

// Without swallowing, the began visits the handlers in priority order and those that return true
// both become claimers. They get the move and the cancel in that same order, while declines hears
// nothing more.
TEST_F(TouchDispatcherTest, NonSwallowingClaimersAllFollowTheTouch) {
    Recorder first("first", journal_), declines("declines", journal_, false), second("second", journal_);
    dispatcher_->addTargetedDelegate(&first, 0, false);
    dispatcher_->addTargetedDelegate(&declines, 1, false);
    dispatcher_->addTargetedDelegate(&second, 2, false);
    dispatcher_->touchesBegan(3, {0, 0});
    dispatcher_->touchesMoved({3}, {{1, 1}});
    dispatcher_->touchesCancelled({3}, {{1, 1}});
    EXPECT_EQ(journal_, (Journal{"first:began:3", "declines:began:3", "second:began:3", "first:moved:3",
                                 "second:moved:3", "first:cancelled:3", "second:cancelled:3"}));
    // A cancel ends the touch just as an up does, so nothing stays tracked.
    EXPECT_EQ(dispatcher_->touchCount(), 0u);
}

TEST_F(TouchDispatcherTest, LocationsAreConvertedAndRemembered) {
    Recorder handler("h", journal_);
    dispatcher_->addTargetedDelegate(&handler, 0, true);
    dispatcher_->touchesBegan(0, {10, 20});
    EXPECT_EQ(handler.lastLocation, (eng::Vec2{10, 80}));
    // A began has no earlier point, so previous equals current: {10, 20} in the view is {10, 100 -
    // 20}.
    EXPECT_EQ(handler.lastPrevious, (eng::Vec2{10, 80}));
    dispatcher_->touchesMoved({0}, {{15, 30}});
    dispatcher_->touchesEnded(0, {18, 35});
    EXPECT_EQ(handler.lastLocation, (eng::Vec2{18, 65}));
    // The previous point comes from the move, {15, 30} turned into {15, 70}, while the start keeps
    // the point of the began.
    EXPECT_EQ(handler.lastPrevious, (eng::Vec2{15, 70}));
    EXPECT_EQ(handler.lastStart, (eng::Vec2{10, 80}));
    // The in-view location bypasses the converter and stays the raw {18, 35}.
    EXPECT_EQ(handler.lastInView, (eng::Vec2{18, 35}));
}

TEST_F(TouchDispatcherTest, MultiTouchIdsAreRoutedToTheirOwnClaimers) {
    // Each handler claims only the finger that lands on its half of the view.
    struct Half : Recorder {
        Half(std::string name, Journal& journal, bool leftHalf)
            : Recorder(std::move(name), journal), leftHalf(leftHalf) {}
        bool onTouchBegan(eng::Touch* touch) override {
            Recorder::onTouchBegan(touch);
            // The comparison yields the claim: x = 90 gives false, which equals leftHalf only in
            // the right-hand handler.
            return (touch->getLocation().x < 50) == leftHalf;
        }
        bool leftHalf;
    };
    Half l("left", journal_, true), r("right", journal_, false);
    dispatcher_->addTargetedDelegate(&l, 0, true);
    // Both swallow, but l is asked first and turns down x = 90, so finger 2 still gets through to
    // r.
    dispatcher_->addTargetedDelegate(&r, 1, true);
    dispatcher_->touchesBegan(7, {10, 10});
    dispatcher_->touchesBegan(2, {90, 10});
    EXPECT_EQ(dispatcher_->touchCount(), 2u);
    // Drops the began entries, among them the one left wrote for finger 2 before declining it.
    journal_.clear();
    // One call carries both fingers, ids and points paired by index. The entries follow the order
    // of the ids, 2 before 7, and not the priority of the handlers.
    dispatcher_->touchesMoved({2, 7}, {{91, 11}, {11, 11}});
    dispatcher_->touchesEnded(7, {12, 12});
    dispatcher_->touchesEnded(2, {92, 12});
    EXPECT_EQ(journal_, (Journal{"right:moved:2", "left:moved:7", "left:ended:7", "right:ended:2"}));
    // Moves and ends of fingers that are not down are ignored.
    journal_.clear();
    dispatcher_->touchesMoved({7}, {{1, 1}});
    dispatcher_->touchesEnded(2, {1, 1});
    EXPECT_TRUE(journal_.empty());
}

// Unregisters itself and another handler, then deletes itself, all inside its began callback.
class SelfDestroying : public eng::TouchDelegate {
  public:
    SelfDestroying(eng::TouchDispatcher* dispatcher, eng::TouchDelegate* victim, Journal& journal)
        : dispatcher_(dispatcher), victim_(victim), journal_(journal) {}
    // Both removals read members, so they must come before the delete. After it only a constant is
    // returned, which touches nothing of the dead object.
    bool onTouchBegan(eng::Touch* touch) override {
        journal_.push_back("self:began:" + std::to_string(touch->getId()));
        dispatcher_->removeDelegate(this);
        dispatcher_->removeDelegate(victim_);
        delete this;
        return true;  // claims: the dispatcher must not record a claim for a removed handler
    }
    // The returned claim would lead the up here if the dispatcher had kept it.
    void onTouchEnded(eng::Touch*) override { ADD_FAILURE() << "called after deletion"; }

  private:
    // Neither pointer is owned; the fixture's dispatcher and the test's local victim both outlive
    // this object.
    eng::TouchDispatcher* dispatcher_;
    eng::TouchDelegate* victim_;
    Journal& journal_;
};

TEST_F(TouchDispatcherTest, HandlerMayRemoveItselfOrOthersInsideItsCallback) {
    Recorder next("next", journal_), victim("victim", journal_);
    // Not stored anywhere, because the object frees itself during its own began.
    dispatcher_->addTargetedDelegate(new SelfDestroying(dispatcher_, &victim, journal_), 0, false);
    dispatcher_->addTargetedDelegate(&victim, 1, false);
    dispatcher_->addTargetedDelegate(&next, 2, false);
    dispatcher_->touchesBegan(0, {0, 0});
    dispatcher_->touchesEnded(0, {0, 0});
    // victim, at priority 1, was removed before its turn and is missing, yet next at 2 is still
    // reached: a removal must neither skip a handler nor end the walk in progress.
    EXPECT_EQ(journal_, (Journal{"self:began:0", "next:began:0", "next:ended:0"}));
    EXPECT_EQ(dispatcher_->delegateCount(), 1u);
}

TEST_F(TouchDispatcherTest, RemovalInsideEndedAndAdditionDuringDispatch) {
    Recorder first("first", journal_), second("second", journal_), added("added", journal_);
    // Removes first while its up is being delivered; second must still get that up.
    first.onEnded = [&](eng::Touch*) { dispatcher_->removeDelegate(&first); };
    // Priority -10 sorts added ahead of both others, yet it joins neither the running began nor
    // the up of finger 0, which it never claimed.
    first.onBegan = [&](eng::Touch*) { dispatcher_->addTargetedDelegate(&added, -10, false); };
    dispatcher_->addTargetedDelegate(&first, 0, false);
    dispatcher_->addTargetedDelegate(&second, 1, false);
    dispatcher_->touchesBegan(0, {0, 0});
    dispatcher_->touchesEnded(0, {0, 0});
    // The handler added during the began waits for the next touch.
    EXPECT_EQ(journal_, (Journal{"first:began:0", "second:began:0", "first:ended:0", "second:ended:0"}));
    journal_.clear();
    dispatcher_->touchesBegan(1, {0, 0});
    // first took itself off during the up, so what remains is added, now in front because of its
    // -10, and second.
    EXPECT_EQ(journal_, (Journal{"added:began:1", "second:began:1"}));
}

TEST_F(TouchDispatcherTest, RemovedClaimerGetsNoMoreEvents) {
    Recorder claimer("claimer", journal_);
    dispatcher_->addTargetedDelegate(&claimer, 0, true);
    dispatcher_->touchesBegan(0, {0, 0});
    // Removing the handler also drops its claim on finger 0, so the move and the up that follow
    // reach nobody.
    dispatcher_->removeAllDelegates();
    dispatcher_->touchesMoved({0}, {{1, 1}});
    dispatcher_->touchesEnded(0, {1, 1});
    EXPECT_EQ(journal_, (Journal{"claimer:began:0"}));
}

TEST_F(TouchDispatcherTest, DestroyedDelegatesTakeThemselvesOff) {
    Recorder stays("stays", journal_);
    {
        Recorder forgotten("forgotten", journal_);
        dispatcher_->addTargetedDelegate(&forgotten, 0, false);
        dispatcher_->addTargetedDelegate(&stays, 1, false);
        dispatcher_->touchesBegan(0, {0, 0});
    }  // destroyed while registered and while holding a claim
    // Recorder declares no destructor, so the unregistering rests on its TouchDelegate base.
    EXPECT_EQ(dispatcher_->delegateCount(), 1u);
    dispatcher_->touchesEnded(0, {0, 0});
    EXPECT_EQ(journal_, (Journal{"forgotten:began:0", "stays:began:0", "stays:ended:0"}));

    // A dispatcher that goes first leaves its delegates nothing to undo.
    auto delegate = std::make_unique<Recorder>("late", journal_);
    {
        eng::AutoreleasePool pool;  // drained at the end of the block: the dispatcher dies there
        // Declared after the pool, so the RefPtr lets go first and the pool's drain drops the last
        // reference.
        eng::RefPtr<eng::TouchDispatcher> shortLived = eng::TouchDispatcher::create();
        shortLived->addTargetedDelegate(delegate.get(), 0, true);
    }
    // The delegate must not reach back into the dead dispatcher it was registered with.
    delegate.reset();
}

TEST_F(TouchDispatcherTest, RepeatedDownCancelsTheEarlierTouch) {
    Recorder handler("h", journal_);
    dispatcher_->addTargetedDelegate(&handler, 0, true);
    dispatcher_->addTargetedDelegate(&handler, 0, true);  // a second registration is ignored
    dispatcher_->touchesBegan(0, {0, 0});
    // Finger 0 never went up, so the old touch is closed with a cancel before the new one starts,
    // and the handler does not see two downs in a row.
    dispatcher_->touchesBegan(0, {5, 5});
    EXPECT_EQ(journal_, (Journal{"h:began:0", "h:cancelled:0", "h:began:0"}));
    EXPECT_EQ(dispatcher_->touchCount(), 1u);
}

TEST_F(TouchDispatcherTest, DisabledDispatchDropsEvents) {
    Recorder handler("h", journal_);
    dispatcher_->addTargetedDelegate(&handler, 0, true);
    dispatcher_->setDispatchEvents(false);
    dispatcher_->touchesBegan(0, {0, 0});
    EXPECT_TRUE(journal_.empty());
    // The down is not merely kept from the handler; it is not tracked either.
    EXPECT_EQ(dispatcher_->touchCount(), 0u);
}

}  // namespace
