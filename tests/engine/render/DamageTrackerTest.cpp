// What two frames of footprints damage: only the draws that changed, before and after, merged
// into a few disjoint rectangles; what cannot be compared damages the whole target.
#include "engine/render/DamageTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using eng::DamageRegion;
using eng::DamageTracker;
using eng::DrawFootprint;
using eng::PixelRect;

// The sides differ, so a mix-up of width and height would change the clipped and whole-target
// results.
constexpr int kWidth = 100, kHeight = 200;

// The digest stands for how a draw looks. Two footprints count as the same draw only if digest and
// bounds both match, which is why kDigit and kDigitNext share bounds but still differ.
DrawFootprint draw(uint64_t digest, PixelRect bounds) {
    return DrawFootprint{digest, bounds};
}

const DrawFootprint kBackground = draw(1, {0, 0, kWidth, kHeight});
// Covers x 48..52, y 100..140. kHandAt3 covers x 50..90, y 98..102, so the two meet in a 2 × 2
// corner, and the box around both is x 48..90, y 98..140: {48, 98, 42, 42}.
const DrawFootprint kHandAt12 = draw(2, {48, 100, 4, 40});
const DrawFootprint kHandAt3 = draw(3, {50, 98, 40, 4});
// Overlaps both hand positions but stays the same when a hand turns, so its own bounds must not
// widen the damage.
const DrawFootprint kCap = draw(4, {45, 95, 10, 10});
const DrawFootprint kDigit = draw(5, {10, 10, 8, 12});
const DrawFootprint kDigitNext = draw(6, {10, 10, 8, 12});

TEST(DamageTrackerTest, DamagesWhatChangedBeforeAndAfter) {
    struct Case {
        const char* name;
        std::vector<DrawFootprint> before, after;
        std::vector<PixelRect> damage;
    };
    // Bounds are clipped to the target before they count: the 20 × 20 draw at (90, 190) leaves 10
    // × 10 inside 100 × 200, and the one ending at (-30, -30) leaves nothing.
    const std::vector<Case> cases = {
        {"nothing changed", {kBackground, kHandAt12, kCap}, {kBackground, kHandAt12, kCap}, {}},
        // The hand's two places overlap, so their box is one rectangle.
        {"a hand turns", {kBackground, kHandAt12, kCap}, {kBackground, kHandAt3, kCap}, {{48, 98, 42, 42}}},
        {"a digit changes in place",
         {kBackground, kDigit, kCap},
         {kBackground, kDigitNext, kCap},
         {{10, 10, 8, 12}}},
        {"two far changes stay apart",
         {kBackground, kDigit, kHandAt12},
         {kBackground, kDigitNext, kHandAt3},
         {{10, 10, 8, 12}, {48, 98, 42, 42}}},
        {"a draw added", {kBackground, kCap}, {kBackground, kDigit, kCap}, {{10, 10, 8, 12}}},
        {"a draw removed", {kBackground, kDigit, kCap}, {kBackground, kCap}, {{10, 10, 8, 12}}},
        // Order decides blending: both swapped draws damage.
        {"two draws swap",
         {kBackground, kDigit, kCap},
         {kBackground, kCap, kDigit},
         {{10, 10, 8, 12}, {45, 95, 10, 10}}},
        {"a draw off the target", {kBackground}, {kBackground, draw(7, {-50, -50, 20, 20})}, {}},
        {"a draw across the edge",
         {kBackground},
         {kBackground, draw(7, {90, 190, 20, 20})},
         {{90, 190, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DamageRegion damage = DamageTracker::compare(c.before, c.after, kWidth, kHeight);
        EXPECT_FALSE(damage.isFull());
        std::vector<PixelRect> rects = damage.rects();
        // Equal sizes plus finding each expected rectangle below means nothing extra was reported.
        // The order of the rectangles is left open.
        ASSERT_EQ(rects.size(), c.damage.size());
        for (const PixelRect& expected : c.damage)
            EXPECT_NE(std::find(rects.begin(), rects.end(), expected), rects.end())
                << expected.x << "," << expected.y << " " << expected.width << "x" << expected.height;
    }
}

// The old and new backgrounds both span the target, so the damage is full even though kCap did not
// change. The area is 100 × 200 = 20000 pixels.
TEST(DamageTrackerTest, TheBackgroundChangingDamagesEverything) {
    const DamageRegion damage = DamageTracker::compare(
        {kBackground, kCap}, {draw(9, {0, 0, kWidth, kHeight}), kCap}, kWidth, kHeight);
    EXPECT_TRUE(damage.isFull());
    EXPECT_EQ(damage.area(), int64_t(kWidth) * kHeight);
}

TEST(DamageTrackerTest, ManySmallChangesMergeIntoFewDisjointRectangles) {
    DamageRegion damage(kWidth, kHeight);
    // Four columns 25 apart and three rows 30 apart: i = 7 lands at (75, 30). The squares do not
    // touch, so any drop in their number comes from merging boxes across gaps.
    for (int i = 0; i < 12; ++i) damage.add(PixelRect{(i % 4) * 25, (i / 4) * 30, 3, 3});
    const std::vector<PixelRect> rects = damage.rects();
    EXPECT_LE(rects.size(), DamageRegion::kMaxRects);
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j]));
    // Every small rectangle is still covered.
    for (int i = 0; i < 12; ++i) {
        const PixelRect small{(i % 4) * 25, (i / 4) * 30, 3, 3};
        int64_t covered = 0;
        // Summing is exact only because the rectangles were just shown to be disjoint: no pixel
        // counts twice, so the sum reaches 9 only when the whole 3 × 3 square is covered.
        for (const PixelRect& r : rects) covered += r.intersection(small).area();
        EXPECT_EQ(covered, small.area()) << i;
    }
}

// One tracker lives through all the calls, and each expectation depends on the frame before it, so
// the order of the lines matters.
TEST(DamageTrackerTest, FramesThatCannotBeComparedAreDamagedWhole) {
    DamageTracker tracker;
    // Draws the same two footprints each time, so any damage comes from the target, the size,
    // markAll or forget, not from the draws.
    const auto frame = [&tracker](uint64_t target, int width, int height, bool markAll = false) {
        tracker.beginFrame(target, width, height);
        tracker.addDraw(kBackground);
        tracker.addDraw(kCap);
        if (markAll) tracker.markAll();
        return tracker.endFrame();
    };
    EXPECT_TRUE(frame(1, kWidth, kHeight).isFull()) << "the first frame";
    EXPECT_TRUE(frame(1, kWidth, kHeight).isEmpty()) << "the same again";
    EXPECT_TRUE(frame(2, kWidth, kHeight).isFull()) << "another target";
    EXPECT_TRUE(frame(2, kWidth, kHeight / 2).isFull()) << "another size";
    EXPECT_TRUE(frame(2, kWidth, kHeight / 2, true).isFull()) << "a draw that cannot be bounded";
    // The frame marked whole still serves as the base for the next comparison, so repeating it
    // without the mark damages nothing.
    EXPECT_TRUE(frame(2, kWidth, kHeight / 2).isEmpty());
    tracker.forget();
    EXPECT_TRUE(frame(2, kWidth, kHeight / 2).isFull()) << "the target's pixels were lost";
}

}  // namespace
