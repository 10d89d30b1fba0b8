// Every interval action family stepped at a fixed dt: the node's state at each frame follows the
// action's curve, the last frame lands exactly on the end (also when the frame overshoots),
// and reverse() follows the documented rules.
#include "ActionFixture.h"

#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/SkewBy.h"
#include "engine/actions/SkewTo.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace eng;
using Values = std::vector<float>;

// The probes flatten one property into a list of floats so that a single comparison loop serves
// all rows. The order of the values must match that of the row's expected lambda.
Values position(Node* n) {
    return {n->getPositionX(), n->getPositionY()};
}
Values rotation(Node* n) {
    return {n->getRotation()};
}
Values scale(Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
Values opacity(Node* n) {
    return {static_cast<float>(n->getOpacity())};
}
// Channels are widened to float for the common comparison, but they still hold whole numbers, so
// the expected side goes through byte() wherever a channel changes.
Values color(Node* n) {
    const Color3B& c = n->getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}
Values skew(Node* n) {
    return {n->getSkewX(), n->getSkewY()};
}
// Visibility becomes 1 or 0, far enough apart for the float tolerance to act as an exact test. In
// the Blink rows, with two blinks, t = 1/8 gives a fraction of 0.25 and expects 0, t = 2/8 gives
// 0.5 and expects 1, and t = 1 expects 1 although its fraction is 0.
Values visible(Node* n) {
    return {n->isVisible() ? 1.0f : 0.0f};
}

float frac(float v) {
    return v - std::floor(v);
}
// Height above the straight path: one parabola per jump, zero at both ends and equal to height in
// the middle. With height 50 and 2 jumps, t = 0.375 gives p = 0.75 and 4 * 50 * 0.75 * 0.25 =
// 37.5.
float hop(float t, float height, int jumps) {
    if (t >= 1) return 0;
    float p = frac(t * jumps);
    return 4 * height * p * (1 - p);
}
// One coordinate of a cubic Bezier curve that starts at 0, which is why the u * u * u term is
// absent. b and c are the control points and d is the end: cubic(0, 100, 100, 0.5) = 0 + 37.5 +
// 12.5 = 50.
float cubic(float b, float c, float d, float t) {
    float u = 1 - t;
    return 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
// Opacity and colour are stored as whole numbers, so the curve is rounded to the nearest one, with
// halves going up. Halfway through a fade 255 * 0.5 = 127.5 is expected as 128; truncating would
// give 127 and fail.
float byte(float v) {
    return std::round(v);
}

// One row of the table. The expected function is written independently of the engine, from the
// start state that setup leaves behind, so changing setup or the arguments in make means reworking
// its constants.
struct Case {
    const char* name;
    std::function<ActionInterval*()> make;
    bool useReverse;
    std::function<void(Node*)> setup;
    std::function<Values(Node*)> probe;
    // The expected state at progress t (0 < t <= 1) of the action under test.
    std::function<Values(float t)> expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Each row uses a duration of 1 second, so elapsed seconds and progress t are the same number. The
// tests rely on this when they pass their step times to expectState().
const Case kCases[] = {
    {"MoveBy",
     [] {
         return MoveBy::create(1, {40, -20});
     },
     false, [](Node* n) { n->setPosition(10, 10); }, position,
     [](float t) {
         return Values{10 + 40 * t, 10 - 20 * t};
     }},
    {"MoveBy reversed negates the delta",
     [] {
         return MoveBy::create(1, {40, -20});
     },
     true, [](Node* n) { n->setPosition(10, 10); }, position,
     [](float t) {
         return Values{10 - 40 * t, 10 + 20 * t};
     }},
    {"MoveTo",
     [] {
         return MoveTo::create(1, {50, 30});
     },
     false, [](Node* n) { n->setPosition(10, 10); }, position,
     [](float t) {
         return Values{10 + 40 * t, 10 + 20 * t};
     }},
    {"MoveTo reversed stays put",
     [] {
         return MoveTo::create(1, {50, 30});
     },
     true, [](Node* n) { n->setPosition(10, 10); }, position,
     [](float) {
         return Values{10, 10};
     }},
    {"RotateBy", [] { return RotateBy::create(1, 90); }, false, [](Node* n) { n->setRotation(30); }, rotation,
     [](float t) { return Values{30 + 90 * t}; }},
    {"RotateBy reversed", [] { return RotateBy::create(1, 720); }, true, [](Node* n) { n->setRotation(30); },
     rotation, [](float t) { return Values{30 - 720 * t}; }},
    {"RotateTo takes the short way", [] { return RotateTo::create(1, 350); }, false,
     [](Node* n) { n->setRotation(10); }, rotation, [](float t) { return Values{10 - 20 * t}; }},
    {"ScaleTo x and y", [] { return ScaleTo::create(1, 2, 3); }, false, [](Node*) {}, scale,
     [](float t) {
         // A new node has scale 1, so the distances to cover are 2 - 1 = 1 and 3 - 1 = 2.
         return Values{1 + t, 1 + 2 * t};
     }},
    {"ScaleBy", [] { return ScaleBy::create(1, 2, 4); }, false, [](Node* n) { n->setScale(0.5f, 1); }, scale,
     [](float t) {
         // The factors multiply the start scale instead of adding to it: x goes from 0.5 to 0.5 *
         // 2 = 1 and y from 1 to 1 * 4 = 4, which leaves slopes of 0.5 and 3.
         return Values{0.5f + 0.5f * t, 1 + 3 * t};
     }},
    {"ScaleBy reversed uses inverse factors", [] { return ScaleBy::create(1, 2, 4); }, true,
     [](Node* n) { n->setScale(0.5f, 1); }, scale,
     [](float t) {
         // The inverse factors are 1/2 and 1/4, so x falls from 0.5 to 0.25 and y from 1 to 0.25.
         return Values{0.5f - 0.25f * t, 1 - 0.75f * t};
     }},
    {"FadeIn starts from transparent", [] { return FadeIn::create(1); }, false,
     [](Node* n) { n->setOpacity(200); }, opacity, [](float t) { return Values{byte(255 * t)}; }},
    {"FadeIn reversed is a fade out", [] { return FadeIn::create(1); }, true, [](Node*) {}, opacity,
     [](float t) { return Values{byte(255 * (1 - t))}; }},
    {"FadeOut", [] { return FadeOut::create(1); }, false, [](Node*) {}, opacity,
     [](float t) { return Values{byte(255 * (1 - t))}; }},
    {"FadeOut reversed is a fade in", [] { return FadeOut::create(1); }, true, [](Node*) {}, opacity,
     [](float t) { return Values{byte(255 * t)}; }},
    {"FadeTo from the current opacity", [] { return FadeTo::create(1, 55); }, false, [](Node*) {}, opacity,
     [](float t) { return Values{byte(255 - 200 * t)}; }},
    {"TintTo", [] { return TintTo::create(1, 0, 100, 200); }, false, [](Node*) {}, color,
     [](float t) {
         // The node starts white, so each slope is the target minus 255: -255, -155 and -55.
         return Values{byte(255 - 255 * t), byte(255 - 155 * t), byte(255 - 55 * t)};
     }},
    {"TintBy", [] { return TintBy::create(1, -100, 0, 50); }, false,
     [](Node* n) {
         n->setColor(Color3B{200, 100, 100});
     },
     color,
     [](float t) {
         return Values{byte(200 - 100 * t), 100, byte(100 + 50 * t)};
     }},
    {"TintBy reversed", [] { return TintBy::create(1, -100, 0, 50); }, true,
     [](Node* n) {
         // This is the colour at which the forward TintBy row ends, so the reverse has to lead
         // back to that row's start of 200, 100, 100.
         n->setColor(Color3B{100, 100, 150});
     },
     color,
     [](float t) {
         return Values{byte(100 + 100 * t), 100, byte(150 - 50 * t)};
     }},
    {"SkewTo", [] { return SkewTo::create(1, 20, -10); }, false, [](Node* n) { n->setSkewX(4); }, skew,
     [](float t) {
         // Only x is set beforehand: it travels from 4 to 20, a slope of 16, while y starts at the
         // default 0.
         return Values{4 + 16 * t, -10 * t};
     }},
    {"SkewBy", [] { return SkewBy::create(1, 30, 10); }, false,
     [](Node* n) {
         n->setSkewX(5);
         n->setSkewY(5);
     },
     skew,
     [](float t) {
         return Values{5 + 30 * t, 5 + 10 * t};
     }},
    {"SkewBy reversed negates the angles", [] { return SkewBy::create(1, 30, 10); }, true,
     [](Node* n) {
         n->setSkewX(5);
         n->setSkewY(5);
     },
     skew,
     [](float t) {
         return Values{5 - 30 * t, 5 - 10 * t};
     }},
    {"JumpBy",
     [] {
         return JumpBy::create(1, {100, 0}, 50, 2);
     },
     false, [](Node*) {}, position,
     [](float t) {
         // The jump arc is added on top of the straight movement, which has no vertical part here.
         return Values{100 * t, hop(t, 50, 2)};
     }},
    {"JumpBy reversed",
     [] {
         return JumpBy::create(1, {100, 20}, 50, 2);
     },
     true, [](Node*) {}, position,
     [](float t) {
         // Only the displacement changes sign when a jump is reversed; the arcs still rise, so
         // hop() keeps its plus sign.
         return Values{-100 * t, -20 * t + hop(t, 50, 2)};
     }},
    {"JumpTo",
     [] {
         return JumpTo::create(1, {40, 20}, 10, 1);
     },
     false, [](Node* n) { n->setPosition(20, 0); }, position,
     [](float t) {
         // The target is absolute, so the slopes are the distance from the start: 40 - 20 = 20 and
         // 20 - 0 = 20.
         return Values{20 + 20 * t, 20 * t + hop(t, 10, 1)};
     }},
    {"JumpTo reversed jumps by the negated target",
     [] {
         return JumpTo::create(1, {40, 20}, 10, 1);
     },
     true, [](Node* n) { n->setPosition(20, 0); }, position,
     [](float t) {
         // The reverse takes the target point as an offset and negates it, so the node ends at (20
         // - 40, 0 - 20) = (-20, -20) and not at its starting point.
         return Values{20 - 40 * t, -20 * t + hop(t, 10, 1)};
     }},
    {"BezierBy",
     [] {
         // The points are the two controls followed by the end, all relative to the node's start.
         // The expected lambda therefore adds the start position of 5 to each coordinate.
         return BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}});
     },
     false, [](Node* n) { n->setPosition(5, 5); }, position,
     [](float t) {
         return Values{5 + cubic(0, 100, 100, t), 5 + cubic(100, 100, 0, t)};
     }},
    {"BezierBy reversed retraces the curve",
     [] {
         // The control heights differ on purpose to the check: with 100 and 100 the curve would be
         // a mirror image of itself, and a reverse that forgot to swap the controls would still
         // match.
         return BezierBy::create(1, {{0, 100}, {100, 150}, {100, 0}});
     },
     true, [](Node* n) { n->setPosition(105, 5); }, position,
     [](float t) {
         return Values{5 + cubic(0, 100, 100, 1 - t), 5 + cubic(100, 150, 0, 1 - t)};
     }},
    {"BezierTo",
     [] {
         return BezierTo::create(1, {{10, 110}, {110, 110}, {110, 10}});
     },
     false, [](Node* n) { n->setPosition(10, 10); }, position,
     [](float t) {
         // BezierTo takes absolute points. Subtracting the start (10, 10) gives the offsets of the
         // BezierBy row, so the same cubic() arguments apply.
         return Values{10 + cubic(0, 100, 100, t), 10 + cubic(100, 100, 0, t)};
     }},
    {"BezierTo reversed stays put",
     [] {
         return BezierTo::create(1, {{10, 110}, {110, 110}, {110, 10}});
     },
     true, [](Node* n) { n->setPosition(10, 10); }, position,
     [](float) {
         return Values{10, 10};
     }},
    {"Blink hides the first half of each blink", [] { return Blink::create(1, 2); }, false, [](Node*) {},
     visible, [](float t) { return Values{t >= 1 || frac(2 * t) >= 0.5f ? 1.0f : 0.0f}; }},
    {"Blink reversed is the same blink", [] { return Blink::create(1, 2); }, true, [](Node*) {}, visible,
     [](float t) { return Values{t >= 1 || frac(2 * t) >= 0.5f ? 1.0f : 0.0f}; }},
    {"DelayTime changes nothing", [] { return DelayTime::create(1); }, false,
     [](Node* n) { n->setPosition(3, 4); }, position,
     [](float) {
         return Values{3, 4};
     }},
};

class IntervalActions : public actiontest::ActionFixture, public testing::WithParamInterface<Case> {
  protected:
    // The result is a raw pointer that the caller does not own, so it has to go to runAction() or
    // clone() before any step() empties the pool. Rows with useReverse set must use an action
    // whose reverse() is not null.
    ActionInterval* build() {
        const Case& c = GetParam();
        ActionInterval* action = c.make();
        if (c.useReverse) action = action->reverse();
        return action;
    }
    void expectState(float t, const char* when) {
        const Case& c = GetParam();
        Values actual = c.probe(node_.get());
        Values wanted = c.expected(t);
        // Guards the indexing of wanted below. A fatal assertion leaves only this helper, so the
        // calling test goes on with its next frame.
        ASSERT_EQ(actual.size(), wanted.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], wanted[i], 1e-3) << when << " t=" << t << " value " << i;
    }
};

TEST_P(IntervalActions, FollowsItsCurveFrameByFrameAndEndsExactly) {
    GetParam().setup(node_.get());
    ActionInterval* action = build();
    ASSERT_NE(action, nullptr);
    node_->runAction(action);
    // dt = 1/8 is exact in binary, so every frame is at a known progress.
    constexpr int kFrames = 8;
    for (int frame = 1; frame <= kFrames; ++frame) {
        // Checked before each step, the eighth included, so an action that finishes a frame early
        // is caught even if its values look right.
        EXPECT_EQ(node_->numberOfRunningActions(), 1u) << "frame " << frame;
        step(1.0f / kFrames);
        expectState(static_cast<float>(frame) / kFrames, "frame");
    }
    // The eighth step brings the elapsed time to exactly 1, and the action has to be gone in that
    // same frame, not in the next one.
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_P(IntervalActions, OvershootingLastFrameClampsAtTheEnd) {
    GetParam().setup(node_.get());
    node_->runAction(build());
    // The second argument is the number of steps, so this covers 0.8 s in two frames.
    step(0.4f, 2);
    expectState(0.8f, "before the end");
    step(0.4f);  // reaches 1.2 s
    // Without clamping, MoveBy would stand at x = 10 + 40 * 1.2 = 58 here instead of 50.
    expectState(1, "after the overshoot");
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_P(IntervalActions, CloneBehavesLikeTheOriginal) {
    GetParam().setup(node_.get());
    // The built action itself is never run, so the clone has to carry all parameters over,
    // including those of an already reversed action.
    node_->runAction(build()->clone());
    step(0.5f);
    expectState(0.5f, "clone");
}

INSTANTIATE_TEST_SUITE_P(Families, IntervalActions, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are dropped: "MoveBy reversed" becomes
                             // "MoveByreversed". Row names must remain distinct after this, since
                             // duplicate test names are rejected.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(IntervalActionReverse, ToActionsWithoutAReverse) {
    // The temporary RefPtr lives until the end of the full expression, so the action stays valid
    // during the reverse() call and is let go right after it.
    EXPECT_EQ(RefPtr<ActionInterval>(ScaleTo::create(1, 2))->reverse(), nullptr);
    EXPECT_EQ(RefPtr<ActionInterval>(SkewTo::create(1, 2, 3))->reverse(), nullptr);
    EXPECT_EQ(RefPtr<ActionInterval>(RotateTo::create(1, 2))->reverse(), nullptr);
    EXPECT_EQ(RefPtr<ActionInterval>(FadeTo::create(1, 2))->reverse(), nullptr);
    EXPECT_EQ(RefPtr<ActionInterval>(TintTo::create(1, 1, 2, 3))->reverse(), nullptr);
}

// Covers MoveTo and BezierTo as well, whose reverses go nowhere: they still have to take up their
// full time, or anything sequenced around them would shift.
TEST(IntervalActionReverse, ReversesKeepTheDuration) {
    RefPtr<ActionInterval> actions[] = {MoveBy::create(2.5f, {1, 1}), MoveTo::create(2.5f, {1, 1}),
                                        FadeIn::create(2.5f),         FadeOut::create(2.5f),
                                        BezierTo::create(2.5f, {}),   JumpTo::create(2.5f, {1, 1}, 3, 2),
                                        SkewBy::create(2.5f, 1, 1),   Blink::create(2.5f, 3)};
    for (auto& action : actions) {
        // Holds the reversed action through the checks, independently of the one it was made from.
        RefPtr<ActionInterval> reversed(action->reverse());
        ASSERT_NE(reversed.get(), nullptr);
        EXPECT_FLOAT_EQ(reversed->getDuration(), 2.5f);
    }
}

class IntervalActionEdges : public actiontest::ActionFixture {};

TEST_F(IntervalActionEdges, EndlessFadeHoldsTheStartOpacity) {
    // A fade lasting the largest float: the theme's way of holding a sprite as it is.
    node_->runAction(FadeOut::create(FLT_MAX));
    // 100 steps of 10 s make 1000 s, a progress of about 3e-36. 255 times one minus that is still
    // 255 in float, and the action is nowhere near its end.
    step(10, 100);
    EXPECT_EQ(node_->getOpacity(), 255);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
}

TEST_F(IntervalActionEdges, ZeroDurationCompletesInItsFirstStep) {
    // With a duration of 0, elapsed time divided by duration gives no usable progress, so the
    // target and the removal are checked after a single ordinary frame.
    node_->runAction(MoveTo::create(0, {7, 9}));
    step(1.0f / 30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 7);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 9);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

// Both actions change the position in the same frames, so each has to build on what the other did.
// If each simply wrote its own start plus delta, the last writer would win and the node could end
// at (0, 50) instead of (100, 50).
TEST_F(IntervalActionEdges, MovesRunningSideBySideAddUp) {
    node_->runAction(MoveBy::create(1, {100, 0}));
    node_->runAction(MoveBy::create(1, {0, 50}));
    step(0.25f, 2);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(node_->getPositionY(), 25, 1e-4);
    step(0.25f, 2);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node_->getPositionY(), 50, 1e-4);
}

}  // namespace
