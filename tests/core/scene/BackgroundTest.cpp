// The "bg" section: single pictures, cycling sequences, sprite backgrounds and the video
// placeholder.
#include "core/scene/COrinSence.h"
#include "core/scene/Layout.h"
#include "core/scene/QMBackgroundSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kEps = 1e-3f;
constexpr int kTagPicture = 1;
constexpr int kTagSequence = 3;

class BackgroundTest : public testsupport::SceneFixture {};

TEST_F(BackgroundTest, KindsOfBackground) {
    struct Case {
        const char* theme;
        std::size_t nodes;
        int firstTag;
    } cases[] = {
        {"bg-single", 1, kTagPicture},
        {"bg-sequence", 1, kTagSequence},
        {"bg-video", 0, 0},
        {"bg-parallax", 2, kTagPicture},  // the record without "fitHeight" is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        eng::RefPtr<COrinSence> layer = general(c.theme);
        ASSERT_EQ(layer->getBackgrounds()->count(), c.nodes);
        if (c.nodes) {
            EXPECT_EQ(static_cast<eng::Node*>(layer->getBackgrounds()->objectAtIndex(0))->getTag(),
                      c.firstTag);
        }
    }
}

TEST_F(BackgroundTest, SinglePictureUsesItsXForBothFractions) {
    eng::RefPtr<COrinSence> layer = general("bg-single");
    auto* sprite = static_cast<eng::Sprite*>(layer->getBackgrounds()->objectAtIndex(0));
    // 100 × 100 at the perfect-fit scale 1 is smaller than the screen: top-left at qmp(x, x).
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0, 1));
    const eng::Vec2 expected = qmp(0.2f, 0.2f);
    EXPECT_NEAR(sprite->getPosition().x, expected.x, kEps);
    EXPECT_NEAR(sprite->getPosition().y, expected.y, kEps);
}

TEST_F(BackgroundTest, ParallaxSpriteKeepsItsRotationWhileFittingReplacesTheAnchor) {
    eng::RefPtr<COrinSence> layer = general("bg-parallax");
    auto* sprite = static_cast<eng::Sprite*>(layer->getBackgrounds()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90.0f);
    // 50 × 20 at scale 1: small, so handleSpriteScale anchors it top-left at qmp(w, h).
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0, 1));
    const eng::Vec2 expected = qmp(1080, 1920);
    EXPECT_NEAR(sprite->getPosition().x, expected.x, 1.0f);
    EXPECT_NEAR(sprite->getPosition().y, expected.y, 1.0f);
}

TEST_F(BackgroundTest, SequenceCyclesOneFrameDurationApart) {
    eng::RefPtr<COrinSence> layer = general("bg-sequence");
    auto* sequence = static_cast<QMBackgroundSprite*>(layer->getBackgrounds()->objectAtIndex(0));
    ASSERT_EQ(sequence->getFrameCount(), 3);
    EXPECT_FLOAT_EQ(sequence->getFrameDuration(), 0.5f);
    layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer.get());
    director->runWithScene(scene);
    director->stepFrame(0);

    // On stage: frame i has z count − i (the first on top) and the counter has handed out 3.
    auto frame = [&](int i) { return static_cast<eng::Node*>(sequence->getFrames()->objectAtIndex(i)); };
    EXPECT_EQ(frame(0)->getZOrder(), 3);
    EXPECT_EQ(frame(2)->getZOrder(), 1);
    EXPECT_EQ(sequence->getZCounter(), 3);
    EXPECT_EQ(sequence->getChildren().back(), frame(0));
    // 8 × 8 pictures at scaleMaxR: 1920 / 8.
    EXPECT_FLOAT_EQ(frame(0)->getScale(), 240.0f);

    struct Step {
        int index, zCounter;
    } steps[] = {{1, 4}, {2, 5}, {0, 6}, {1, 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        director->stepFrame(0.25f);
        director->stepFrame(0.25f);
        EXPECT_EQ(sequence->getCurrentIndex(), s.index);
        EXPECT_EQ(sequence->getZCounter(), s.zCounter);
        EXPECT_EQ(frame(s.index)->getZOrder(), s.zCounter - 1);
        EXPECT_EQ(sequence->getChildren().back(), frame(s.index));
    }
    director->replaceScene(eng::Scene::create());
    director->stepFrame(0);
    director->stepFrame(1.0f);
    EXPECT_EQ(sequence->getCurrentIndex(), 1);  // off stage: no more steps
}

}  // namespace
