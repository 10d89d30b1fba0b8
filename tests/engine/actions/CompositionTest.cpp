// Sequences, spawns and repeats of mixed families: exact boundaries at any frame rate, actions
// skipped over by long frames still run once, and the reverses of compositions.
#include "ActionFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/AutoreleasePool.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace eng;
using actiontest::ActionFixture;

// Plain aggregate, so a checkpoint can be written in braces in this order: {50, 0, 45, 255} means
// x 50, y 0, turned by 45 degrees and fully opaque.
struct State {
    float x, y, rotation;
    int opacity;
};

State stateOf(Node* n) {
    return {n->getPositionX(), n->getPositionY(), n->getRotation(), n->getOpacity()};
}

// Positions and angles may drift by a thousandth, since they are built up from many float steps.
// Opacity is an integer and may be off by one from rounding. The text in when tells which
// checkpoint failed.
void expectState(Node* n, State wanted, const std::string& when) {
    State s = stateOf(n);
    EXPECT_NEAR(s.x, wanted.x, 1e-3) << when;
    EXPECT_NEAR(s.y, wanted.y, 1e-3) << when;
    EXPECT_NEAR(s.rotation, wanted.rotation, 1e-3) << when;
    EXPECT_NEAR(s.opacity, wanted.opacity, 1) << when;
}

class CompositionEdges : public ActionFixture {};

struct Case {
    const char* name;
    // Builds a new action for every test run, because the same table row is run at several frame
    // rates and an action carries its own progress. A CallFunc in the composition counts through
    // the pointer; cases without one ignore it.
    std::function<FiniteTimeAction*(int* calls)> make;
    // Times (seconds) at which the state is checked, with the state wanted then.
    std::vector<std::pair<float, State>> checkpoints;
    // Checked after the last checkpoint, so a call that ran twice fails just as one that was
    // skipped does.
    int callsAtEnd;
    // False for compositions holding a RepeatForever: they must still be running on the node after
    // the last checkpoint.
    bool doneAtEnd;
};

// GoogleTest finds this overload by argument type and prints the name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"SequenceOfMoveRotateFade",
     [](int*) {
         // At 1.25 s the move has ended and the rotation is 0.25 s into its 0.5 s, so it stands at
         // 45 degrees while the opacity is still 255.
         return Sequence::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90),
                                 FadeOut::create(0.5f));
     },
     {{0.5f, {50, 0, 0, 255}}, {1.0f, {100, 0, 0, 255}}, {1.25f, {100, 0, 45, 255}}, {2.0f, {100, 0, 90, 0}}},
     0,
     true},
    {"SequenceRunsSkippedInstantsOnce",
     [](int* calls) {
         // The moves end at 0.1 s and 0.2 s, so a first frame of 0.3 s passes both of them, the
         // call and the place. Order matters too: the place must come after the second move, or
         // the node would not end at (-5, -5).
         return Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([calls] { ++*calls; }),
                                 MoveBy::create(0.1f, {0, 10}), Place::create({-5, -5}),
                                 DelayTime::create(0.3f));
     },
     {{0.5f, {-5, -5, 0, 255}}},
     1,
     true},
    {"SpawnEndsWithItsLongestAction",
     [](int* calls) {
         // The duration is that of the move, 1 s. The rotation is over at 0.5 s and must hold 90
         // degrees from then on, and the call must not run again in later frames.
         return Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90),
                              CallFunc::create([calls] { ++*calls; }));
     },
     {{0.25f, {25, 0, 45, 255}},
      {0.5f, {50, 0, 90, 255}},
      {0.75f, {75, 0, 90, 255}},
      {1.0f, {100, 0, 90, 255}}},
     1,
     true},
    {"RepeatSplitsRoundsExactly",
     [](int*) {
         // 0.75 s is one and a half rounds, giving 10 + 5 = 15. 1.0 s falls exactly between two
         // rounds, where a round dropped or counted twice would show as 10 or 30 instead of 20.
         return Repeat::create(MoveBy::create(0.5f, {10, 0}), 3);
     },
     {{0.75f, {15, 0, 0, 255}}, {1.0f, {20, 0, 0, 255}}, {1.5f, {30, 0, 0, 255}}},
     0,
     true},
    {"RepeatOfASequenceWithACall",
     [](int* calls) {
         // A round lasts 0.25 s, so a frame of 0.3 s runs past its end. The time left over has to
         // go into the next round, and the call that closes the round still counts: four rounds,
         // four calls.
         return Repeat::create(
             Sequence::create(RotateBy::create(0.25f, 10), CallFunc::create([calls] { ++*calls; })), 4);
     },
     {{0.5f, {0, 0, 20, 255}}, {1.0f, {0, 0, 40, 255}}},
     4,
     true},
    {"RepeatForeverBobsUpAndDown",
     [](int*) {
         // 0.9 s is 0.4 s into the 0.5 s way down, so the height is 60 - 60 * 0.8 = 12. The later
         // checkpoints show that no offset builds up from round to round.
         MoveBy* up = MoveBy::create(0.5f, {0, 60});
         return RepeatForever::create(Sequence::create(up, up->reverse()));
     },
     {{0.25f, {0, 30, 0, 255}},
      {0.5f, {0, 60, 0, 255}},
      {0.9f, {0, 12, 0, 255}},
      {1.0f, {0, 0, 0, 255}},
      {1.25f, {0, 30, 0, 255}},
      {3.0f, {0, 0, 0, 255}}},
     0,
     false},
    {"RepeatForeverRocks",
     [](int*) {
         // The four turns cancel out over a round of 0.4 s. 1.0 s is two rounds and a half: after
         // +35 and -35 of the third round the angle is back at 0.
         return RepeatForever::create(
             Sequence::create(RotateBy::create(0.1f, 35), RotateBy::create(0.1f, -35),
                              RotateBy::create(0.1f, -35), RotateBy::create(0.1f, 35)));
     },
     {{0.1f, {0, 0, 35, 255}},
      {0.2f, {0, 0, 0, 255}},
      {0.3f, {0, 0, -35, 255}},
      {0.4f, {0, 0, 0, 255}},
      {1.0f, {0, 0, 0, 255}}},
     0,
     false},
    {"ForeverInsideASpawnRunsBesideTheOthers",
     [](int*) {
         // The endless part keeps the spawn running after the move has ended at 2 s. The angle is
         // not wrapped at 360: 2.5 turns read as 900.
         return Spawn::create(RepeatForever::create(RotateBy::create(1, 360)), MoveBy::create(2, {100, 0}));
     },
     {{1.0f, {50, 0, 360, 255}}, {2.5f, {100, 0, 900, 255}}},
     0,
     false},
    {"ForeverInsideASequenceStartsAfterTheSteps",
     [](int*) {
         // The endless part has to come last, since a step after it would never start. It begins
         // at 1 s, so 2.0 s is two of its half-second rounds, 180 degrees.
         return Sequence::create(MoveTo::create(1, {40, 0}),
                                 RepeatForever::create(RotateBy::create(0.5f, 90)));
     },
     {{1.0f, {40, 0, 0, 255}}, {1.25f, {40, 0, 45, 255}}, {2.0f, {40, 0, 180, 255}}},
     0,
     false},
    {"PathOfZeroTimeStartAndEqualSegments",
     [](int*) {
         // Each segment takes 0.75 s. The first move takes no time and must leave the whole first
         // segment to the next one: at 0.375 s x is already 15, half of 30.
         const float segment = 3.0f / 4;
         return Sequence::create(MoveTo::create(0, {0, 0}), MoveTo::create(segment, {30, 0}),
                                 MoveTo::create(segment, {30, 30}), MoveTo::create(segment, {0, 30}));
     },
     {{0.375f, {15, 0, 0, 255}},
      {0.75f, {30, 0, 0, 255}},
      {1.5f, {30, 30, 0, 255}},
      {2.25f, {0, 30, 0, 255}}},
     0,
     true},
    {"SequenceReversed",
     [](int*) {
         // The reverse turns round the order as well as the steps: first the rotation by -90
         // during the first second, then the move by -100.
         return Sequence::create(MoveBy::create(1, {100, 0}), RotateBy::create(1, 90))->reverse();
     },
     {{0.5f, {0, 0, -45, 255}},
      {1.0f, {0, 0, -90, 255}},
      {1.5f, {-50, 0, -90, 255}},
      {2.0f, {-100, 0, -90, 255}}},
     0,
     true},
    {"SpawnReversedEndsTogether",
     [](int*) {
         // Forwards the rotation stops half a second before the move. Backwards that pause comes
         // first, so the angle stays 0 until 0.5 s and both parts end at 1 s.
         return Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90))->reverse();
     },
     {{0.25f, {-25, 0, 0, 255}},
      {0.5f, {-50, 0, 0, 255}},
      {0.75f, {-75, 0, -45, 255}},
      {1.0f, {-100, 0, -90, 255}}},
     0,
     true},
    {"PictureCycleDelayActionCallReverse",
     [](int* calls) {
         // Kept in a variable because the same move is both a step and the source of its own way
         // back. The call sits between the two, at 1.5 s.
         FiniteTimeAction* move = MoveBy::create(1, {0, 40});
         return Sequence::create(DelayTime::create(0.5f), move, CallFunc::create([calls] { ++*calls; }),
                                 move->reverse());
     },
     {{0.5f, {0, 0, 0, 255}},
      {1.0f, {0, 20, 0, 255}},
      {1.5f, {0, 40, 0, 255}},
      {2.0f, {0, 20, 0, 255}},
      {2.5f, {0, 0, 0, 255}}},
     1,
     true},
};

// Runs every table row at every frame length; the tuple holds the case first and the frame length
// second.
class Compositions : public ActionFixture, public testing::WithParamInterface<std::tuple<Case, float>> {};

// The same composition at several frame rates reaches the same states at the same times.
TEST_P(Compositions, StatesAtCheckpointsDoNotDependOnTheFrameRate) {
    const Case& c = std::get<0>(GetParam());
    const float dt = std::get<1>(GetParam());
    int calls = 0;
    FiniteTimeAction* action = c.make(&calls);
    ASSERT_NE(action, nullptr);
    node_->runAction(action);
    // Steps until each checkpoint; the last step of each lands exactly on it (a shorter dt).
    double now = 0;
    for (const auto& [time, wanted] : c.checkpoints) {
        // The tolerance treats a remainder below a nanosecond as reached, so rounding does not add
        // a frame of practically no length.
        while (now + 1e-9 < time) {
            // With frames of 0.3 s and a checkpoint at 0.5 s the steps are 0.3 and then 0.2.
            float d = static_cast<float>(std::min<double>(dt, time - now));
            step(d);
            // Adds the float that was really stepped, not the double it came from, so the clock
            // follows the time the node has seen.
            now += d;
        }
        expectState(node_.get(), wanted, std::string("at ") + std::to_string(time) + " s");
    }
    EXPECT_EQ(calls, c.callsAtEnd);
    EXPECT_EQ(node_->numberOfRunningActions(), c.doneAtEnd ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Mixed, Compositions,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(1.0f / 60, 0.125f, 0.3f)),
                         [](const testing::TestParamInfo<std::tuple<Case, float>>& info) {
                             // GoogleTest wants unique names without dots, so the frame length
                             // appears as rounded frames per second: _dt60, _dt8 and _dt3.
                             return std::string(std::get<0>(info.param).name) + "_dt" +
                                    std::to_string(
                                        static_cast<int>(std::lround(1 / std::get<1>(info.param))));
                         });

// The 5 s frame is far longer than the 0.3 s sequence. Steps must finish in order at their exact
// ends, with the surplus time dropped.
TEST_F(CompositionEdges, OneLongFrameRunsAWholeSequence) {
    int calls = 0;
    node_->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; }),
                                      MoveBy::create(0.1f, {0, 10}), RotateBy::create(0.1f, 30)));
    step(5);
    expectState(node_.get(), {10, 10, 30, 255}, "after one long frame");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

// A loop whose body is shorter than a frame catches up in time, not in work: the round in
// progress ends and at most kMaxRoundsPerFrame rounds end in a frame; the rounds before those are
// dropped. The round that runs on is where the clock says, but what the dropped rounds of a move
// by would have added never happens: the node travels only the rounds that ran.
TEST_F(CompositionEdges, ALoopOfRoundsShorterThanAFrameEndsAFewRoundsAFrame) {
    constexpr auto kRounds = RepeatForever::kMaxRoundsPerFrame;
    struct LoopCase {
        const char* name;
        float round;  // seconds
        float frame;  // seconds
        int frames;
        float x;  // after the frames: the rounds that ended and the part of the one running
    };
    const LoopCase cases[] = {
        // 33⅓ rounds a frame.
        {"a thirtieth of a frame", 0.001f, 1 / 30.0f, 1, 10 * (kRounds + 1 / 3.0f)},
        {"two such frames", 0.001f, 1 / 30.0f, 2, 10 * (2 * kRounds + 2 / 3.0f)},
        // 2.5e29 rounds a frame: more than any integer holds.
        {"a round of 1e-30 s", 1e-30f, 0.25f, 1, 10 * (kRounds + 1)},
        // Two rounds a frame: nothing is dropped.
        {"half a frame", 0.05f, 0.1f, 3, 10 * 6},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        node_->stopAllActions();
        node_->setPosition({0, 0});
        unsigned long long ended = 0;
        node_->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(c.round, {10, 0}), CallFunc::create([&ended] { ++ended; }))));
        step(c.frame, c.frames);
        // The round running at the end may have reached its last step too.
        EXPECT_LE(ended, kRounds * c.frames + 1);
        EXPECT_NEAR(node_->getPositionX(), c.x, 1e-2f);
    }
}

// One step without a reverse makes the whole composition irreversible, even beside a MoveBy that
// has one. The result is null, not a composition with a part left out.
TEST_F(CompositionEdges, CompositionsWithAStepWithoutReverseHaveNone) {
    RefPtr<Sequence> sequence(Sequence::create(MoveBy::create(1, {1, 1}), ScaleTo::create(1, 2)));
    EXPECT_EQ(sequence->reverse(), nullptr);
    RefPtr<Spawn> spawn(Spawn::create(MoveBy::create(1, {1, 1}), ScaleTo::create(1, 2)));
    EXPECT_EQ(spawn->reverse(), nullptr);
    RefPtr<Repeat> repeat(Repeat::create(ScaleTo::create(1, 2), 2));
    EXPECT_EQ(repeat->reverse(), nullptr);
    RefPtr<RepeatForever> forever(RepeatForever::create(ScaleTo::create(1, 2)));
    EXPECT_EQ(forever->reverse(), nullptr);
}

// A null step adds neither an entry nor time: the duration stays 1. When nothing is left, from a
// list of nulls or an empty list, create gives null rather than an empty composition.
TEST_F(CompositionEdges, SequenceLeavesOutMissingSteps) {
    // The reverse of a scale-to is none: what is left is the step before it.
    Sequence* sequence = Sequence::create({MoveBy::create(1, {5, 0}), ScaleTo::create(1, 2)->reverse()});
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->size(), 1u);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
}

TEST_F(CompositionEdges, RemovalInsideASequenceEndsItQuietly) {
    RefPtr<Node> parent(Node::create());
    parent->onEnter();
    // Held here because the parent lets go of the child during the step, while the checks below
    // still read it.
    RefPtr<Node> child(Node::create());
    parent->addChild(child.get());
    int after = 0;
    child->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), RemoveSelf::create(),
                                      CallFunc::create([&] { ++after; }), MoveBy::create(0.1f, {0, 10})));
    // One frame covers the whole 0.2 s sequence, so the call and the second move would run in this
    // same frame if the removal did not end it.
    step(1);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 10);
    EXPECT_FLOAT_EQ(child->getPositionY(), 0);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    parent->onExit();
}

TEST_F(CompositionEdges, StoppingAllActionsFromACallInsideASequence) {
    // The click pattern: a call at the end of a sequence stops everything and starts the idle
    // action again.
    RefPtr<ActionInterval> idle(RotateBy::create(1, 90));
    node_->runAction(idle.get());
    Node* n = node_.get();
    // The call stops the very sequence it is running in. idle is captured by reference and still
    // held by the test, so the same object can be run again after the node has dropped it.
    node_->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([n, &idle] {
                                          n->stopAllActions();
                                          n->runAction(idle.get());
                                      })));
    step(0.25f, 2);
    // Just the restarted rotation is left: its earlier run and the sequence are both gone.
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    EXPECT_NEAR(node_->getRotation(), 45, 1e-3);
    step(0.25f);  // the restarted rotation starts stepping in the next frame
    // The second run turns on from the angle it finds, 45, and not from where the first run began.
    EXPECT_NEAR(node_->getRotation(), 45 + 22.5f, 1e-3);
}

// A group let go of after its thread's release list is gone (one a static holds, at exit) still
// lets go of its parts, and the process ends cleanly.
TEST(GroupRelease, AGroupLetGoAtExitAfterTheReleaseListEndsCleanly) {
    EXPECT_EXIT(
        {
            // A static goes at exit after every thread's own lists.
            static RefPtr<Sequence> keptToTheEnd;
            {
                AutoreleasePool pool;
                keptToTheEnd = Sequence::create(DelayTime::create(1), DelayTime::create(1));
                // Released with the pool: the thread's release list is made.
                Sequence::create(DelayTime::create(1), DelayTime::create(1));
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
