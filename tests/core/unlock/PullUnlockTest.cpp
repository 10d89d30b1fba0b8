// The ordinary unlock's pull handle: release points around the pull box edge (inside, on, just
// outside) against unlocking, the handle's hit square, its way back home and the hint.
#include "core/services/Layout.h"
#include "core/unlock/CCOrdinaryLayer.h"
#include "core/unlock/CCQMPullUnlock.h"
#include "engine/nodes/Sprite.h"
#include "tests/core/unlock/UnlockFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unlocktest {
namespace {

// Every test starts with the layer on stage and an empty call list. A pull is scripted as down,
// move and up, and its outcome is read from the host's "end" call, the handle's position and the
// hint's visibility.
class PullUnlockTest : public UnlockFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first because put() and the host below belong to the fixture.
        UnlockFixture::SetUp();
        layer_ = put(CCOrdinaryLayer::createPlaced());
        handle_ = layer_->getPullHandle();
        // A fatal failure here makes gtest skip the test body, so no test goes on with a null
        // handle.
        ASSERT_NE(handle_, nullptr);
        host_->clearCalls();
    }
    // The handle's centre on the screen (GL points).
    eng::Vec2 handleCentre() const { return layer_->getPosition() + handle_->getPosition(); }

    CCOrdinaryLayer* layer_ = nullptr;
    CCQMPullUnlock* handle_ = nullptr;
};

TEST_F(PullUnlockTest, LayoutOfTheLayer) {
    EXPECT_EQ(layer_->getPosition(), qmp(0.5f, 0.8f));
    EXPECT_EQ(layer_->getScale(), scale1080And1920R());
    EXPECT_EQ(layer_->getBackground()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(layer_->getBackground()->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer_->getHintSprite()->getPosition(), eng::Vec2(0, -120));
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(0, 0));
    // The handle works on the layer's own hint sprite, which is why the other tests can tell from
    // that sprite whether a touch was taken.
    EXPECT_EQ(handle_->getHint(), layer_->getHintSprite());
    // Drawn in this order: background, hint, handle on top.
    const std::vector<eng::Node*> order{layer_->getBackground(), layer_->getHintSprite(), handle_};
    EXPECT_EQ(layer_->getChildren(), order);
}

// The box reaches 180 to each side and 250 up and down, and a fraction beyond that does not count
// yet: 180.9 stays locked, 181 unlocks. Leaving it on one axis is enough, as (180, -251) shows.
TEST_F(PullUnlockTest, ReleasePointsAroundThePullBox) {
    struct Case {
        float dx, dy;  // the finger's travel from touch down, in screen points
        bool unlocks;
    } cases[] = {
        {0, 0, false},     {100, -100, false},  {180, 0, false}, {180.5f, 0, false}, {181, 0, true},
        {-180, 0, false},  {-180.9f, 0, false}, {-181, 0, true}, {0, 250, false},    {0, 250.9f, false},
        {0, 251, true},    {0, -250, false},    {0, -251, true}, {180, 250, false},  {181, 250, true},
        {180, -251, true}, {400, 600, true},
    };
    // Taken off centre: the box is measured from where the finger went down.
    const eng::Vec2 grab = handleCentre() + eng::Vec2(30, -20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        host_->clearCalls();
        down(grab);
        EXPECT_FALSE(layer_->getHintSprite()->isVisible());
        const eng::Vec2 release = grab + eng::Vec2(c.dx, c.dy);
        move(release);
        up(release);
        // The handle is home after each release, unlocked or not, so every row can grab at the
        // same point.
        EXPECT_EQ(handle_->getPosition(), eng::Vec2(0, 0));
        EXPECT_TRUE(layer_->getHintSprite()->isVisible());
        const std::vector<std::string> none, unlock{FakeHost::voidCall("end")};
        EXPECT_EQ(host_->calls(), c.unlocks ? unlock : none);
    }
}

TEST_F(PullUnlockTest, TheHandleFollowsInsideTheBoxAndStaysAtItsLastPlaceOutside) {
    const eng::Vec2 grab = handleCentre();
    down(grab);
    move(grab + eng::Vec2(120, 200));
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(120, 200));
    // 300 is past the side limit of 180 although 200 is within the height. The handle is not
    // clamped to the edge; it keeps its last place inside.
    move(grab + eng::Vec2(300, 200));
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(120, 200));
    // Back inside, released there: no unlock.
    move(grab + eng::Vec2(-50, 10));
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(-50, 10));
    up(grab + eng::Vec2(-50, 10));
    EXPECT_TRUE(host_->calls().empty());
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(0, 0));
    // Out and released out there: unlock, and home again.
    down(grab);
    move(grab + eng::Vec2(0, 400));
    // The finger's release point decides, not the handle, which never left the box.
    up(grab + eng::Vec2(0, 400));
    EXPECT_EQ(host_->calls(), std::vector<std::string>{FakeHost::voidCall("end")});
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(0, 0));
}

TEST_F(PullUnlockTest, ACancelledPullGoesHomeWithoutUnlocking) {
    const eng::Vec2 grab = handleCentre();
    down(grab);
    move(grab + eng::Vec2(100, 100));
    // The cancel comes 400 up, where a release would unlock, so the empty call list shows that a
    // cancel is not treated as a release.
    cancel(grab + eng::Vec2(0, 400));
    EXPECT_EQ(handle_->getPosition(), eng::Vec2(0, 0));
    EXPECT_TRUE(layer_->getHintSprite()->isVisible());
    EXPECT_TRUE(host_->calls().empty());
}

TEST_F(PullUnlockTest, HitAreaIsASquareOfThePictureWidthAroundItsCentre) {
    // Half the width serves for both axes, so the picture's height plays no part. The edge itself
    // still belongs to the square; one point more is outside.
    const float half = handle_->getContentSize().width / 2;
    struct Case {
        eng::Vec2 offset;
        bool taken;
    } cases[] = {
        {{0, 0}, true},         {{half, 0}, true},       {{-half, half}, true},
        {{half + 1, 0}, false}, {{0, -half - 1}, false}, {{half, half + 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        down(handleCentre() + c.offset);
        EXPECT_EQ(!layer_->getHintSprite()->isVisible(), c.taken);
        // 400 up is beyond the 250 limit from any starting point, so each touch that was taken
        // must unlock and each one declined must not.
        up(handleCentre() + c.offset + eng::Vec2(0, 400));
        EXPECT_EQ(host_->count("end"), c.taken ? 1u : 0u);
        host_->clearCalls();
    }
}

TEST_F(PullUnlockTest, OffStageTheHandleTakesNoTouches) {
    // Keeps the layer alive while it has no parent, so that it can be put back below.
    eng::RefPtr<CCOrdinaryLayer> keep = layer_;
    parent_->removeChild(layer_);
    EXPECT_EQ(dispatcher()->delegateCount(), 0u);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    put(layer_);
    // One delegate and not two: entering again registers the handle once.
    EXPECT_EQ(dispatcher()->delegateCount(), 1u);
    // The layer dropped its children when it left and has new ones now, so the pointer from SetUp
    // is stale and must be fetched again.
    handle_ = layer_->getPullHandle();
    down(handleCentre());
    up(handleCentre() + eng::Vec2(200, 0));
    EXPECT_EQ(host_->count("end"), 1u);
}

}  // namespace
}  // namespace unlocktest
