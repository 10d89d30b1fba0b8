/*
 * Checks how animations are built from a picture cut into a grid, how their delays add up and how
 * the cache keeps them by name. The fixture makes one plain texture, and the tests cut it into
 * cells numbered from 0, row by row from the top left. Grids that do not fit give an empty list or
 * null. An animation's duration is its total of delay units times the seconds per unit.
 */
#include "engine/nodes/Animation.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::Animation;
using eng::Rect;

struct AnimationTest : testing::Test {
    // Declared before picture, so it is drained after the texture's RefPtr has let go; tests hold
    // their animations as raw pointers and leave the releasing to it.
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::Texture2D> picture;  // 90 × 40: a 3 × 2 grid of 30 × 20 cells
    void SetUp() override {
        // Creating a texture needs a current GL context, so this comes first. The view can be tiny
        // because nothing is drawn.
        ASSERT_NE(testsupport::ensureHeadlessGL(8, 8), nullptr) << "headless EGL is not available";
        // Four bytes per RGBA8888 pixel; the contents do not matter, as only rectangles and
        // pointers are checked.
        std::vector<uint8_t> pixels(90 * 40 * 4, 255);
        picture =
            eng::Texture2D::createWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 90, 40, {});
        ASSERT_TRUE(picture);
    }
};

TEST_F(AnimationTest, GridCellsAreCutRowByRowFromTheTopLeft) {
    // Cell k lies in column k % 3 and row k / 3: k = 4 gives column 1, row 1, so x = 30 and y =
    // 20.
    const std::vector<Rect> expected = {{0, 0, 30, 20},  {30, 0, 30, 20},  {60, 0, 30, 20},
                                        {0, 20, 30, 20}, {30, 20, 30, 20}, {60, 20, 30, 20}};
    const auto frames = Animation::gridSpriteFrames(picture, 3, 2);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k]->getRect(), expected[k]) << "cell " << k;
        EXPECT_EQ(frames[k]->getTexture(), picture.get());
    }
    // Click animations name cells by number in a grid of given cells and columns.
    EXPECT_EQ(Animation::gridCellRect({30, 20}, 3, 4), expected[4]);
    // Takes the cell size and the number of columns instead of columns and rows; cell 5 is column
    // 2, row 1, the last one in the picture.
    eng::SpriteFrame* cell = Animation::gridSpriteFrame(picture, {30, 20}, 3, 5);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getRect(), expected[5]);
    // Fractional cells: 90 / 4 wide.
    EXPECT_EQ(Animation::gridSpriteFrames(picture, 4, 1)[3]->getRect(), (Rect{67.5f, 0, 22.5f, 40}));
}

TEST_F(AnimationTest, UnusableGridsGiveNothing) {
    testsupport::LogCapture log;
    EXPECT_TRUE(Animation::gridSpriteFrames(picture, 0, 2).empty());
    EXPECT_TRUE(Animation::gridSpriteFrames(picture, 3, -1).empty());
    // The number of cells, 10^10, does not fit into 32 bits; such a grid must be refused and not
    // wrapped to a small count.
    EXPECT_TRUE(Animation::gridSpriteFrames(picture, 100000, 100000).empty());
    EXPECT_EQ(Animation::gridSpriteFrame(picture, {30, 20}, 3, 6), nullptr);  // row 2 is past the picture
    EXPECT_EQ(Animation::gridSpriteFrame(picture, {30, 20}, 3, -1), nullptr);
    // An unusable grid gives null here and not an animation without frames.
    EXPECT_EQ(Animation::createWithGrid(picture, 0, 0, 1, 0.1f), nullptr);
    EXPECT_TRUE(log.contains("grid cell 6 lies outside the 90x40 picture"));
}

TEST_F(AnimationTest, DelaysAddUpFromUnitsAndDelayPerUnit) {
    // The battery's charging animation: every cell, duration units each, 1 ms a unit.
    Animation* charging = Animation::createWithGrid(picture, 3, 2, 250, 0.001f);
    ASSERT_NE(charging, nullptr);
    EXPECT_EQ(charging->getFrameCount(), 6u);
    // Six cells of 250 units make 1500, and 1500 × 0.001 s is 1.5 s.
    EXPECT_FLOAT_EQ(charging->getTotalDelayUnits(), 1500);
    EXPECT_NEAR(charging->getDuration(), 1.5f, 1e-5f);

    // Per-frame units from a list of times.
    Animation* click = Animation::create();
    const float units[] = {100, 200, 50};
    for (int k = 0; k < 3; ++k)
        click->addSpriteFrame(Animation::gridSpriteFrame(picture, {30, 20}, 3, k), units[k]);
    click->setDelayPerUnit(0.001f);
    click->setLoops(2);
    click->setRestoreOriginalFrame(true);
    // 100 + 200 + 50 units. The two loops set above are not counted in, so the duration is 0.35 s
    // and not 0.7 s.
    EXPECT_FLOAT_EQ(click->getTotalDelayUnits(), 350);
    EXPECT_NEAR(click->getDuration(), 0.35f, 1e-6f);

    Animation* copy = click->clone();
    EXPECT_EQ(copy->getFrameCount(), 3u);
    EXPECT_FLOAT_EQ(copy->getFrames()[1]->getDelayUnits(), 200);
    // Sprite frames are shared and not copied: both animations point to the same one.
    EXPECT_EQ(copy->getFrames()[1]->getSpriteFrame(), click->getFrames()[1]->getSpriteFrame());
    EXPECT_EQ(copy->getLoops(), 2u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());

    // The unlock handle's frames: one unit each, a fixed delay per frame.
    auto frames = Animation::gridSpriteFrames(picture, 3, 1);
    Animation* drag = Animation::createWithSpriteFrames({frames[0].get(), frames[1].get()}, 0.1f);
    // Only two of the three cells were passed on, so the duration is 2 × 0.1 s.
    EXPECT_FLOAT_EQ(drag->getTotalDelayUnits(), 2);
    EXPECT_NEAR(drag->getDuration(), 0.2f, 1e-6f);
}

TEST_F(AnimationTest, CacheHoldsAnimationsByName) {
    auto& cache = eng::AnimationCache::getInstance();
    // The cache is one shared instance; clearing it first makes the count at the end independent
    // of earlier tests.
    cache.removeAllAnimations();
    eng::Animation* first = Animation::createWithGrid(picture, 3, 2, 1, 0.1f);
    eng::Animation* second = Animation::createWithGrid(picture, 3, 1, 1, 0.1f);
    // A baseline and not a fixed number, because only the reference added by the cache matters
    // here.
    const unsigned int references = first->getReferenceCount();
    cache.addAnimation(first, "walk");
    EXPECT_EQ(first->getReferenceCount(), references + 1);
    EXPECT_EQ(cache.animationByName("walk"), first);
    // A name already taken is replaced and the old animation released, so first falls back to its
    // baseline.
    cache.addAnimation(second, "walk");
    EXPECT_EQ(cache.animationByName("walk"), second);
    EXPECT_EQ(first->getReferenceCount(), references);
    EXPECT_EQ(cache.animationByName("run"), nullptr);
    cache.removeAnimationByName("walk");
    EXPECT_EQ(cache.animationCount(), 0u);
}

}  // namespace
