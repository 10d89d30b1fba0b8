// The "bg" section: single pictures, cycling sequences, sprite backgrounds and the video
// placeholder.
#include "core/scene/COrinSence.h"
#include "core/scene/QMBackgroundSprite.h"
#include "core/services/Layout.h"
#include "engine/actions/FadeOut.h"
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

TEST_F(BackgroundTest, SequenceWithAModifierTakesTurns) {
    // "duration" 0.5 with a 2 s action: every picture waits 2 s, fades out over 2 s, then
    // hands over to the next and fades back in while the next one waits. A small screen keeps
    // the many frames quick to draw.
    useScreen(108, 192);
    eng::RefPtr<eng::Array> frames = eng::Array::create();
    for (const char* name : {"a.png", "b.png", "c.png"})
        frames->addObject(eng::Sprite::create(testsupport::fixturePath("scene/bg-sequence/") + name));
    QMBackgroundSprite* sequence = QMBackgroundSprite::create(frames.get(), 0.5f, eng::FadeOut::create(2));
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(sequence);
    director->runWithScene(scene);
    director->stepFrame(0);
    auto frame = [&](int i) { return static_cast<eng::Node*>(frames->objectAtIndex(i)); };
    EXPECT_FLOAT_EQ(sequence->getFrameDuration(), 2.0f);
    EXPECT_EQ(sequence->getCurrentIndex(), 1);

    struct Step {
        float time;  // seconds since entering
        int opacity0, opacity1;
        int z0, z1, z2;
        int next;
    } steps[] = {
        {1.0f, 255, 255, 3, 2, 1, 1},     // frame 0 waits
        {3.0f, 128, 255, 3, 2, 1, 1},     // half faded
        {5.0f, 128, 255, 0, 2, 1, 2},     // handed over at 4 s: frame 0 pushed down, fading back in
        {7.0f, 255, 128, 0, 2, 1, 2},     // frame 1 half faded
        {9.0f, 255, 128, 0, -1, 1, 0},    // at 8 s frame 2's turn
        {13.0f, 255, 255, 0, -1, -2, 1},  // at 12 s back to frame 0; the last frame goes down
    };
    float now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        while (now < s.time - 1e-4f) {
            director->stepFrame(0.1f);
            now += 0.1f;
        }
        EXPECT_NEAR(frame(0)->getOpacity(), s.opacity0, 3);
        EXPECT_NEAR(frame(1)->getOpacity(), s.opacity1, 3);
        EXPECT_EQ(frame(0)->getZOrder(), s.z0);
        EXPECT_EQ(frame(1)->getZOrder(), s.z1);
        EXPECT_EQ(frame(2)->getZOrder(), s.z2);
        EXPECT_EQ(sequence->getCurrentIndex(), s.next);
    }
}

}  // namespace
