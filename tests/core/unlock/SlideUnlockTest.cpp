// The slide unlock of lock type 0 driven by touches: what the layer places, the hit box, the
// release thresholds (strict on both sides), moves beyond the track, the zone pictures and the
// vibration re-arming, with the host calls recorded in the order they are made.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/unlock/QMUnlockSprite.h"
#include "core/widgets/QMClock.h"
#include "core/widgets/QMDate.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/core/widgets/WidgetFixture.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kActivity = "com/wq/lockscreen/ActLockScreen.";
const std::string kVibrate = kActivity + "Vibrate";
const std::string kShake = kActivity + "VibrateShake";
const std::string kEnd = kActivity + "end";
const std::string kQuelm = kActivity + "gotoquelm";

using Calls = std::vector<std::string>;

class SlideUnlockTest : public testsupport::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        layer_ = COrinSence::create();
        layer_->addQuelmUnlockLayer();
        scene_->addChild(layer_.get());
        handle_ = findHandle();
        ASSERT_NE(handle_, nullptr);
    }
    void TearDown() override {
        handle_ = nullptr;
        layer_ = nullptr;
        WidgetFixture::TearDown();
    }

    QMUnlockSprite* findHandle() const {
        for (eng::Node* child : layer_->getChildren())
            if (auto* handle = dynamic_cast<QMUnlockSprite*>(child)) return handle;
        return nullptr;
    }

    // The handle's row on the screen, in pixels from the top.
    static constexpr float kRowY = 1920 * 0.8f;
    static constexpr float kHomeX = 540;

    // Press the handle at home, then move through the xs (screen pixels).
    void drag(const std::vector<float>& xs) {
        touch("down", kHomeX, kRowY);
        for (float x : xs) touch("move", x, kRowY);
    }
    void release() { touch("up", handle_->getPositionX(), kRowY); }

    eng::Texture2D* pictureTexture() const { return handle_->getPicture()->getTexture(); }

    eng::RefPtr<COrinSence> layer_;
    QMUnlockSprite* handle_ = nullptr;
};

TEST_F(SlideUnlockTest, LayerPlacesClockDateTargetsAndHandle) {
    const float s = scale720And1280R();
    ASSERT_FLOAT_EQ(s, 1.5f);
    const std::vector<eng::Node*>& children = layer_->getChildren();
    ASSERT_EQ(children.size(), 5u);
    auto* clock = dynamic_cast<QMClock*>(children[0]);
    auto* date = dynamic_cast<QMDate*>(children[1]);
    auto* left = dynamic_cast<eng::Sprite*>(children[2]);
    auto* right = dynamic_cast<eng::Sprite*>(children[3]);
    ASSERT_TRUE(clock && date && left && right);
    EXPECT_EQ(children[4], handle_);

    EXPECT_EQ(clock->getPosition(), qmp(0.3f, 0.3f));
    EXPECT_FLOAT_EQ(clock->getScale(), 1.2f);
    EXPECT_EQ(date->getAnchorPoint(), (eng::Vec2{0, 1}));
    EXPECT_EQ(date->getPosition(), (eng::Vec2{0, 1920}));
    EXPECT_FLOAT_EQ(date->getScale(), 1);
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    EXPECT_EQ(left->getTexture(), cache.addImage("ref.png"));
    EXPECT_EQ(right->getTexture(), cache.addImage("lock.png"));
    EXPECT_EQ(left->getPosition(), qmp(0.15f, 0.8f));
    EXPECT_EQ(right->getPosition(), qmp(0.85f, 0.8f));
    EXPECT_FLOAT_EQ(left->getScale(), static_cast<float>(1.1 * 1.5));
    EXPECT_EQ(left->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(handle_->getPosition(), (eng::Vec2{540, 384}));
    EXPECT_EQ(handle_->getHomePosition(), (eng::Vec2{540, 384}));
    EXPECT_FLOAT_EQ(handle_->getScale(), static_cast<float>(1.6 * 1.5));
    EXPECT_EQ(handle_->getContentSize(), (eng::Size{85, 90}));
    EXPECT_EQ(handle_->rect(), (eng::Rect{-42.5f, -45, 85, 90}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(handle_->getTexture(n), cache.addImage("1_" + std::to_string(n) + ".png"));
    EXPECT_EQ(handle_->getPicture()->numberOfRunningActions(), 1u);  // the idle animation
}

TEST_F(SlideUnlockTest, OnlyATouchInsideTheScaledBoxTakesTheHandle) {
    // 85 × 90 scaled by 2.4: 102 either side of the centre, 108 above and below.
    touch("down", kHomeX + 105, kRowY);
    touch("down", kHomeX, kRowY - 112);
    EXPECT_FALSE(handle_->isDragging());
    EXPECT_TRUE(calls().empty());
    touch("down", kHomeX + 100, kRowY + 105);
    EXPECT_TRUE(handle_->isDragging());
    EXPECT_EQ(calls(), Calls{kVibrate});
}

// Releases at, just short of and just past each threshold: both comparisons are strict.
TEST_F(SlideUnlockTest, ReleaseThresholdsAreStrict) {
    const float right = QMUnlockSprite::withIn(0.82f);
    const float left = QMUnlockSprite::withIn(0.18f);
    struct Case {
        float x;
        Calls last;  // what the release adds
    };
    const Case cases[] = {
        {std::nextafter(right, 0.0f), {}},   {right, {}}, {std::nextafter(right, 2000.0f), {kEnd}},
        {std::nextafter(left, 2000.0f), {}}, {left, {}},  {std::nextafter(left, 0.0f), {kQuelm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        calls().clear();
        drag({c.x});
        EXPECT_FLOAT_EQ(handle_->getPositionX(), c.x);
        calls().clear();
        release();
        EXPECT_EQ(calls(), c.last);
        EXPECT_EQ(handle_->getPosition(), handle_->getHomePosition());
        EXPECT_FALSE(handle_->isDragging());
        EXPECT_EQ(handle_->getPicture()->numberOfRunningActions(), 1u);
    }
}

TEST_F(SlideUnlockTest, MovesBeyondTheTrackAreIgnored) {
    const float end = QMUnlockSprite::withIn(0.9f), start = QMUnlockSprite::withIn(0.1f);
    drag({700, end + 1});  // 700 arms the shake; the move past the track is dropped
    EXPECT_FLOAT_EQ(handle_->getPositionX(), 700);
    release();    // decided by the last accepted x: nothing
    drag({end});  // the end of the track itself is accepted
    EXPECT_FLOAT_EQ(handle_->getPositionX(), end);
    release();
    drag({300, start});  // the start is not
    EXPECT_FLOAT_EQ(handle_->getPositionX(), 300);
    release();
    drag({start + 0.5f});
    release();
    EXPECT_EQ(calls(), (Calls{kVibrate, kVibrate, kShake, kEnd, kVibrate, kVibrate, kShake, kQuelm}));
}

TEST_F(SlideUnlockTest, VibrationOncePerArrivalAtAnEndAndReArmedBetween) {
    drag({700, 900,    // armed between, then the first arrival beyond 82 %
          950, 900,    // staying there: nothing
          800, 900,    // back between and across again
          150,         // straight from the right end to the left: not re-armed on the way
          300, 150});  // re-armed between, then the left end
    release();
    EXPECT_EQ(calls(), (Calls{kVibrate, kShake, kShake, kShake, kQuelm}));
}

TEST_F(SlideUnlockTest, ZonePicturesFollowTheDistanceFromHome) {
    // b = 108 and d = 86.4: zones start at 194.4, 280.8, 367.2, 453.6, 540, 626.4, 712.8, 799.2, 885.6.
    struct Case {
        float x;
        int texture;   // 0: unchanged from the step before
        bool running;  // the drag animation still runs
    };
    const Case cases[] = {
        {600, 0, true},   // between home and b + 6d: nothing changes
        {500, 1, true},   // b + 4.5d … b + 5d: texture 1, the animation goes on
        {470, 1, false},  // b + 4d … b + 4.5d: texture 1 and stopped
        {400, 2, false}, {300, 3, false}, {200, 4, false}, {150, 4, false},  // b … b + d: unchanged
        {650, 1, false},  // b + 6d … b + 6.5d: texture 1 (nothing restarts the animation)
        {700, 1, false}, {750, 2, false}, {850, 3, false}, {950, 4, false},
    };
    touch("down", kHomeX, kRowY);
    EXPECT_EQ(handle_->getPicture()->numberOfRunningActions(), 1u);
    eng::Texture2D* previous = pictureTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        touch("move", c.x, kRowY);
        eng::Texture2D* expected = c.texture == 0 ? previous : handle_->getTexture(c.texture);
        EXPECT_EQ(pictureTexture(), expected);
        EXPECT_EQ(handle_->getPicture()->numberOfRunningActions(), c.running ? 1u : 0u);
        previous = pictureTexture();
    }
    // Texture 5 is only ever shown by the drag animation.
    release();
    EXPECT_NE(pictureTexture(), handle_->getTexture(5));
}

TEST_F(SlideUnlockTest, AFreshPressRunsTheDragAnimationAndAReleaseTheIdleOne) {
    touch("down", kHomeX, kRowY);
    stepSeconds(0.45);  // 0.1 s a frame: the fifth drag picture
    EXPECT_EQ(pictureTexture(), handle_->getTexture(5));
    touch("up", kHomeX, kRowY);
    stepSeconds(kFrame);
    EXPECT_EQ(pictureTexture(), eng::TextureCache::getInstance().addImage("2_1.png"));
    stepSeconds(0.4);  // 0.3 s a frame
    EXPECT_EQ(pictureTexture(), eng::TextureCache::getInstance().addImage("2_2.png"));
    EXPECT_EQ(calls(), Calls{kVibrate});
}

}  // namespace

TEST_F(SlideUnlockTest, ACancelledDragReturnsHomeWithoutAskingTheHost) {
    drag({700, 950});
    calls().clear();
    eng::Director::getInstance()->getTouchDispatcher()->touchesCancelled({0}, {eng::Vec2{950, kRowY}});
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(handle_->isDragging());
    EXPECT_EQ(handle_->getPosition(), handle_->getHomePosition());
    EXPECT_EQ(handle_->getPicture()->numberOfRunningActions(), 1u);
    touch("move", 950, kRowY);  // what follows the cancel is not followed
    EXPECT_EQ(handle_->getPosition(), handle_->getHomePosition());
}

// Without the packaged pictures (an asset root that lacks them) the handle draws nothing but
// still unlocks.
class SlideUnlockWithoutPicturesTest : public testsupport::WidgetFixture {
  protected:
    void SetUp() override {
        previousRoot_ = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(testsupport::fixturePath("widgets"));
        WidgetFixture::SetUp();
    }
    void TearDown() override {
        WidgetFixture::TearDown();
        eng::FileUtils::getInstance().setAssetRoot(previousRoot_);
    }
    std::string previousRoot_;
};

TEST_F(SlideUnlockWithoutPicturesTest, TheHandleStillUnlocks) {
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    layer->addQuelmUnlockLayer();
    scene_->addChild(layer.get());
    // The clock (no atlas), the date band and the handle; the two markers are left out.
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    auto* handle = dynamic_cast<QMUnlockSprite*>(layer->getChildren().back());
    ASSERT_NE(handle, nullptr);
    touch("down", 540, 1536);
    touch("move", 700, 1536);
    touch("move", 900, 1536);
    touch("up", 900, 1536);
    EXPECT_EQ(calls(), (Calls{kVibrate, kShake, kEnd}));
    stepSeconds(1.0);
}

// A letter-boxed screen: a 1080 × 1920 design shown without borders on a 900 pixel wide view
// leaves 90 design units out on each side, and every threshold moves with the visible origin.
class LetterboxedSlideUnlockTest : public testsupport::WidgetFixture {};

TEST_F(LetterboxedSlideUnlockTest, ThresholdsShiftWithTheVisibleOrigin) {
    useScreen(900, 1920);
    view_->setDesignResolutionSize(1080, 1920, eng::ResolutionPolicy::NoBorder);
    eng::Director* director = eng::Director::getInstance();
    ASSERT_FLOAT_EQ(director->getVisibleOrigin().x, 90);
    ASSERT_FLOAT_EQ(QMUnlockSprite::withIn(0.82f), 90 + 0.82f * 900);
    eng::Scene* scene = eng::Scene::create();
    COrinSence* layer = COrinSence::create();
    layer->addQuelmUnlockLayer();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->stepFrame(0);
    QMUnlockSprite* handle = dynamic_cast<QMUnlockSprite*>(layer->getChildren().back());
    ASSERT_NE(handle, nullptr);
    EXPECT_FLOAT_EQ(handle->getPositionX(), 540);

    // View pixels are design units here, 90 to the left of the visible origin.
    auto slideTo = [&](float designX) {
        calls().clear();
        touch("down", 540 - 90, 1536);
        touch("move", designX - 90, 1536);
        EXPECT_FLOAT_EQ(handle->getPositionX(), designX);
        touch("up", designX - 90, 1536);
        return calls().back();
    };
    EXPECT_EQ(slideTo(800), kVibrate);  // beyond 82 % of the design width, short of 90 + 82 % of 900
    EXPECT_EQ(slideTo(829), kEnd);
    EXPECT_EQ(slideTo(253), kVibrate);
    EXPECT_EQ(slideTo(251), kQuelm);
}
