// Sprites from sprite directories: kinds, grid frames cut row by row with per-frame delays in
// milliseconds, composite parts and click items.
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
#include "core/services/Layout.h"
#include "core/widgets/CQMAnimationNode.h"
#include "core/widgets/CQMSprite.h"
#include "core/widgets/HourHand.h"
#include "core/widgets/QMBattery.h"
#include "core/widgets/QMClock.h"
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kEps = 1e-4f;
// The fixture grids are 32 × 16 pictures of 4 × 2 cells of 8 × 8.
constexpr float kCell = 8;

class SpriteTest : public testsupport::SceneFixture {
  protected:
    eng::Node* build(const std::string& dir, const std::string& file, float w, float h, const char* name) {
        const std::string path = spriteDirectory(dir);
        if (!layer_->BuildSpites(path + file, 0.25f, 0.5f, name, path, w, h)) return nullptr;
        return static_cast<eng::Node*>(COrinSence::getDecorationObjects()->objectForKey(name));
    }
    // The frames and their seconds of the animation an action plays (through a repeat).
    static std::vector<std::pair<eng::Rect, float>> framesOf(eng::Action* action) {
        auto* animate = dynamic_cast<eng::Animate*>(action);
        if (auto* forever = dynamic_cast<eng::RepeatForever*>(action))
            animate = dynamic_cast<eng::Animate*>(forever->getInnerAction());
        std::vector<std::pair<eng::Rect, float>> frames;
        if (!animate) return frames;
        eng::Animation* animation = animate->getAnimation();
        for (const auto& f : animation->getFrames())
            frames.emplace_back(f->getSpriteFrame()->getRect(),
                                f->getDelayUnits() * animation->getDelayPerUnit());
        return frames;
    }
    eng::RefPtr<COrinSence> layer_ = COrinSence::create();
};

TEST_F(SpriteTest, StaticSpriteScalesByDesignSizeAndItsOwnScale) {
    // "static" in lower case is still the static kind; scale 2 on a 720 × 1280 design shown
    // on 1080 × 1920 gives 3; 40 × 20 × 3 is small, so it is placed top-left.
    auto* sprite = dynamic_cast<CQMSprite*>(build("static", "Sprite.xml", 720, 1280, "s"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getScale(), 3.0f);
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_NEAR(sprite->getPosition().x, qmp(0.25f, 0.5f).x, kEps);
    EXPECT_FALSE(sprite->isTouchable());
    EXPECT_EQ(layer_->getDecorations()->count(), 1u);
}

TEST_F(SpriteTest, GridFramesAreCutRowByRowWithDelaysInMilliseconds) {
    struct Case {
        const char* file;
        std::vector<std::pair<eng::Rect, float>> frames;
        float scale;
    } cases[] = {
        // Cells 5 and 6 of a 4 × 2 grid: (1, 1) and (2, 1); 100 ms and 250 ms. The scale is the
        // perfect fit of the cell (8 × 8 on 1080 × 1920: 240).
        {"range.xml",
         {{{kCell, kCell, kCell, kCell}, 0.1f}, {{2 * kCell, kCell, kCell, kCell}, 0.25f}},
         240.0f},
        // 0 … 0: every cell, row by row, "duration" 80 ms each; the design size's fit.
        {"all.xml",
         {{{0, 0, kCell, kCell}, 0.08f},
          {{kCell, 0, kCell, kCell}, 0.08f},
          {{2 * kCell, 0, kCell, kCell}, 0.08f},
          {{3 * kCell, 0, kCell, kCell}, 0.08f},
          {{0, kCell, kCell, kCell}, 0.08f},
          {{kCell, kCell, kCell, kCell}, 0.08f},
          {{2 * kCell, kCell, kCell, kCell}, 0.08f},
          {{3 * kCell, kCell, kCell, kCell}, 0.08f}},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto* sprite = dynamic_cast<CQMSprite*>(build("grid", c.file, 1080, 1920, c.file));
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getScale(), c.scale);
        EXPECT_EQ(sprite->getTextureRect(), c.frames.front().first);
        const auto frames = framesOf(sprite->getInitializingFrameAction());
        ASSERT_EQ(frames.size(), c.frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].first, c.frames[i].first) << i;
            EXPECT_NEAR(frames[i].second, c.frames[i].second, 1e-6) << i;
        }
        EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    }
}

TEST_F(SpriteTest, OversizedGridsAndRangesAreCutToThePicture) {
    // 10^10 cells of a 32 × 16 picture: refused rather than cut.
    EXPECT_EQ(build("grid", "huge.xml", 1080, 1920, "huge"), nullptr);
    // A range running to the largest index stops at the grid's last cell; a negative time is 0.
    auto* sprite = dynamic_cast<CQMSprite*>(build("grid", "longrange.xml", 1080, 1920, "long"));
    ASSERT_NE(sprite, nullptr);
    const auto frames = framesOf(sprite->getInitializingFrameAction());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].first, eng::Rect(3 * kCell, kCell, kCell, kCell));
    EXPECT_EQ(frames[1].second, 0.0f);
}

TEST_F(SpriteTest, UnknownKindsBuildNothingAndMissingPicturesFail) {
    testsupport::LogCapture log;
    EXPECT_EQ(build("grid", "unknown.xml", 1080, 1920, "u"), nullptr);
    EXPECT_TRUE(layer_->BuildSpites(spriteDirectory("grid") + "unknown.xml", 0, 0, "u",
                                    spriteDirectory("grid"), 1080, 1920));
    EXPECT_FALSE(layer_->BuildSpites(spriteDirectory("grid") + "missing.xml", 0, 0, "m",
                                     spriteDirectory("grid"), 1080, 1920));
    EXPECT_FALSE(layer_->BuildSpites(spriteDirectory("grid") + "absent.xml", 0, 0, "a",
                                     spriteDirectory("grid"), 1080, 1920));
    EXPECT_EQ(layer_->getDecorations()->count(), 0u);
    EXPECT_EQ(log.count("#### Error : cannot load picture"), 1u);
    // The line names the record it came from: the resource item of missing.xml.
    EXPECT_TRUE(log.contains("nothere.png (" + spriteDirectory("grid") + "missing.xml:1)"));
    EXPECT_TRUE(log.contains("#### Error : unknown sprite type"));
}

TEST_F(SpriteTest, CompositePartsAsTheirRecordsSay) {
    auto* composite = dynamic_cast<QMMultiSprite*>(build("composite", "Sprite.xml", 1080, 1920, "c"));
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(composite->getAnchorPoint(), eng::Vec2(0, 1));
    // The lower-case "animated" part and the missing picture are left out.
    ASSERT_EQ(composite->getChildrenCount(), 4u);
    eng::Dictionary* parts = QMMultiSprite::collection();
    auto* low = dynamic_cast<CQMSprite*>(parts->objectForKey("low"));
    auto* six = dynamic_cast<CQMSprite*>(parts->objectForKey("six"));
    auto* still = dynamic_cast<CQMSprite*>(parts->objectForKey("still"));
    auto* moving = dynamic_cast<CQMSprite*>(parts->objectForKey("moving"));
    ASSERT_TRUE(low && six && still && moving);
    // "y" 40 stands 40 below the composite's origin; plain parts hang from their top-left.
    EXPECT_EQ(low->getPosition(), eng::Vec2(5, -40));
    EXPECT_EQ(low->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(low->getZOrder(), 3);
    // A mission of 5 characters is none; 6 make the part touchable.
    EXPECT_FALSE(low->isTouchable());
    EXPECT_FALSE(low->hadMission());
    EXPECT_TRUE(six->isTouchable());
    EXPECT_TRUE(six->hadMission());
    // stopFrames keeps the frames still; the frame list holds every cell for "RANDOM".
    EXPECT_EQ(still->getInitializingFrameAction(), nullptr);
    EXPECT_EQ(still->numberOfRunningActions(), 0u);
    ASSERT_NE(still->getFrameList(), nullptr);
    EXPECT_EQ(still->getFrameList()->count(), 8u);
    EXPECT_NE(moving->getInitializingFrameAction(), nullptr);
    EXPECT_EQ(moving->getFrameList()->count(), 2u);
    // "visible" hides only when it is exactly "false".
    EXPECT_FALSE(still->isVisible());
    EXPECT_TRUE(moving->isVisible());
}

TEST_F(SpriteTest, CompositeClockHandsClockAndBatteryParts) {
    auto* composite = dynamic_cast<QMMultiSprite*>(build("widgets", "Sprite.xml", 1080, 1920, "w"));
    ASSERT_NE(composite, nullptr);
    // The second hand's picture is missing: left out.
    ASSERT_EQ(composite->getChildrenCount(), 3u);
    HourHand* hour = nullptr;
    QMClock* clock = nullptr;
    QMBattery* battery = nullptr;
    for (eng::Node* child : composite->getChildren()) {
        hour = hour ? hour : dynamic_cast<HourHand*>(child);
        clock = clock ? clock : dynamic_cast<QMClock*>(child);
        battery = battery ? battery : dynamic_cast<QMBattery*>(child);
    }
    ASSERT_TRUE(hour && clock && battery);
    EXPECT_EQ(hour->getPosition(), eng::Vec2(50, -60));
    EXPECT_FLOAT_EQ(hour->getScale(), 2.0f);
    ASSERT_NE(hour->getSprite(), nullptr);
    EXPECT_EQ(clock->getPosition(), eng::Vec2(10, -20));
    EXPECT_EQ(battery->getPosition(), eng::Vec2(100, 0));
    ASSERT_NE(battery->getFrames(), nullptr);
    EXPECT_EQ(battery->getFrames()->count(), 4u);
    // Widgets are not named parts: missions cannot address them.
    EXPECT_EQ(QMMultiSprite::collection()->objectForKey("hour"), nullptr);
    EXPECT_EQ(QMMultiSprite::collection()->objectForKey("digits"), nullptr);
}

TEST_F(SpriteTest, ClickItemsByType) {
    auto* sprite = dynamic_cast<CQMSprite*>(build("grid", "clicks.xml", 1080, 1920, "k"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTouchable());
    ASSERT_NE(sprite->getClickEventArray(), nullptr);
    // "both" gives one node, "animation" one, the unknown type none.
    ASSERT_EQ(sprite->getClickEventArray()->count(), 2u);
    auto* both = static_cast<CQMAnimationNode*>(sprite->getClickEventArray()->objectAtIndex(0));
    auto* animation = static_cast<CQMAnimationNode*>(sprite->getClickEventArray()->objectAtIndex(1));
    const auto frames = framesOf(both->getFrameAction());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].first, eng::Rect(2 * kCell, 0, kCell, kCell));
    EXPECT_NEAR(frames[1].second, 0.06f, 1e-6);
    EXPECT_EQ(static_cast<eng::Animate*>(both->getFrameAction())->getAnimation()->getLoops(), 2u);
    EXPECT_EQ(framesOf(animation->getFrameAction()).front().first, eng::Rect(3 * kCell, kCell, kCell, kCell));
    EXPECT_TRUE(animation->isNormalActionNULL());
}

}  // namespace
