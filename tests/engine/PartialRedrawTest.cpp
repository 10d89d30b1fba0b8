// Frames into a view that keeps its pixels draw only what changed: a clock hand that turns
// damages the rectangles it covered and covers, nothing else, and the frame is the one a whole
// redraw draws. What cannot be compared with the frame before is drawn whole.
#include "engine/Director.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/Waves3D.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 270, kHeight = 480;
constexpr float kStep = 1.0f / 30;
// A damage rectangle may reach this many pixels past the boxes of what changed (rounding).
constexpr int kMargin = 2;

eng::Texture2D* solid(int width, int height, eng::Color4B color) {
    std::vector<eng::Color4B> pixels(std::size_t(width) * height, color);
    return eng::Texture2D::createWithData(pixels.data(), eng::PixelFormat::RGBA8888, width, height,
                                          eng::Size(float(width), float(height)));
}

// The node's box on the target, in pixels (design and frame sizes are the same here).
eng::PixelRect boxOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    const eng::Rect box = node->nodeToWorldTransform().apply(eng::Rect{0, 0, size.width, size.height});
    const int x0 = int(std::floor(box.origin.x)), y0 = int(std::floor(box.origin.y));
    const int x1 = int(std::ceil(box.origin.x + box.size.width)),
              y1 = int(std::ceil(box.origin.y + box.size.height));
    return eng::PixelRect{x0, y0, x1 - x0, y1 - y0};
}

eng::PixelRect grown(const eng::PixelRect& rect, int by) {
    return eng::PixelRect{rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

class PartialRedrawTest : public testing::Test {
  protected:
    void SetUp() override {
        director_->reset();
        view_ = testsupport::ensureHeadlessGL(kWidth, kHeight);
        ASSERT_NE(view_, nullptr);
        view_->setFrameSize(float(kWidth), float(kHeight));
        director_->setOpenGLView(view_);
        renderer_.setPartialRedrawEnabled(true);

        // A clock: a face on a background, a hand turning about the face's centre, a cap on i
        scene_ = eng::Scene::create();
        scene_->addChild(
            eng::LayerColor::create(eng::Color4B{20, 30, 60, 255}, float(kWidth), float(kHeight)));
        face_ = eng::Sprite::createWithTexture(solid(120, 120, eng::Color4B{200, 200, 190, 255}));
        face_->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene_->addChild(face_);
        hand_ = eng::Sprite::createWithTexture(solid(4, 50, eng::Color4B{30, 30, 30, 255}));
        hand_->setAnchorPoint(eng::Vec2{0.5f, 0});
        hand_->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene_->addChild(hand_);
        cap_ = eng::Sprite::createWithTexture(solid(8, 8, eng::Color4B{180, 40, 40, 255}));
        cap_->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene_->addChild(cap_);
        director_->runWithScene(scene_);
        director_->stepFrame(0);
    }
    void TearDown() override {
        renderer_.setPartialRedrawEnabled(true);
        if (view_) view_->setKeepsContents(true);
        director_->reset();
    }

    std::vector<uint8_t> pixels() const {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view_->readPixels(rgba));
        return rgba;
    }
    // The frame as a whole redraw draws it, the scene left as it is.
    std::vector<uint8_t> wholeRedraw() {
        renderer_.setPartialRedrawEnabled(false);
        director_->stepFrame(0);
        std::vector<uint8_t> whole = pixels();
        // Partial again, from a frame drawn whole (the one before was not compared).
        renderer_.setPartialRedrawEnabled(true);
        director_->stepFrame(0);
        return whole;
    }

    eng::Director* director_ = eng::Director::getInstance();
    eng::Renderer& renderer_ = eng::Renderer::getInstance();
    eng::GLView* view_ = nullptr;
    eng::Scene* scene_ = nullptr;
    eng::Sprite *face_ = nullptr, *hand_ = nullptr, *cap_ = nullptr;
};

TEST_F(PartialRedrawTest, AStillFrameDamagesNothingAndDrawsNothing) {
    director_->stepFrame(kStep);
    EXPECT_TRUE(renderer_.lastFrameDamage().isEmpty());
    EXPECT_FALSE(renderer_.lastFrameStats().whole);
    EXPECT_EQ(renderer_.lastFrameStats().filledPixels, 0);
    EXPECT_EQ(renderer_.lastFrameStats().targetPixels, int64_t(kWidth) * kHeight);
}

TEST_F(PartialRedrawTest, ATurningHandDamagesOnlyItsRectanglesBeforeAndAfter) {
    director_->stepFrame(kStep);
    for (float degrees : {6.0f, 96.0f, 200.0f}) {
        SCOPED_TRACE(degrees);
        const eng::PixelRect before = boxOf(hand_);
        hand_->setRotation(degrees);
        const eng::PixelRect after = boxOf(hand_);
        director_->stepFrame(kStep);

        const eng::DamageRegion& damage = renderer_.lastFrameDamage();
        ASSERT_FALSE(damage.isFull());
        ASSERT_FALSE(damage.isEmpty());
        int64_t covered = 0, beyond = 0;
        for (const eng::PixelRect& rect : damage.rects()) {
            // Everything damaged lies within what the hand covered or covers (and a pixel's
            // rounding about them) ...
            EXPECT_TRUE(grown(before, kMargin).intersects(rect) || grown(after, kMargin).intersects(rect));
            beyond += rect.area() - rect.intersection(grown(before.united(after), kMargin)).area();
            covered += rect.intersection(before).area() + rect.intersection(after).area();
        }
        EXPECT_EQ(beyond, 0);
        // ... and both are damaged whole.
        EXPECT_GE(covered, before.area() + after.area() - before.intersection(after).area());
        const eng::DeferredFrame::Stats stats = renderer_.lastFrameStats();
        EXPECT_FALSE(stats.whole);
        EXPECT_LT(stats.filledPixels, stats.targetPixels / 10);
        EXPECT_GT(stats.wholePixels, stats.targetPixels);

        const std::vector<uint8_t> partial = pixels();
        EXPECT_EQ(partial, wholeRedraw());
    }
}

TEST_F(PartialRedrawTest, WhatCannotBeComparedIsDrawnWhole) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"partial redraw is off", [this] { renderer_.setPartialRedrawEnabled(false); }},
        {"the view does not keep its pixels", [this] { view_->setKeepsContents(false); }},
        {"a new surface", [this] { director_->setOpenGLView(view_); }},
        {"the frame size changes", [this] { view_->setFrameSize(kWidth, kHeight - 10); }},
        {"the scene changes",
         [this] {
             eng::Scene* next = eng::Scene::create();
             next->addChild(eng::LayerColor::create(eng::Color4B{90, 20, 20, 255}, kWidth, kHeight));
             director_->replaceScene(next);
         }},
        {"a grid effect runs on the whole scene",
         [this] {
             scene_->runAction(eng::Waves3D::create(1, {8, 8}, 2, 20));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        director_->stepFrame(kStep);
        ASSERT_TRUE(renderer_.lastFrameDamage().isEmpty());
        c.change();
        director_->stepFrame(kStep);
        EXPECT_TRUE(renderer_.lastFrameStats().whole);
        director_->stepFrame(kStep);
        const std::vector<uint8_t> partial = pixels();
        EXPECT_EQ(partial, wholeRedraw());
        TearDown();
    }
}

TEST_F(PartialRedrawTest, AGridEffectHeldAtItsEndDamagesOnlyWhileItChanges) {
    face_->runAction(eng::FadeOutTRTiles::create(0.5f, {4, 4}));
    int damagedFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        director_->stepFrame(kStep);
        if (!renderer_.lastFrameDamage().isEmpty()) ++damagedFrames;
        if (frame % 7 == 0) {
            const std::vector<uint8_t> partial = pixels();
            ASSERT_EQ(partial, wholeRedraw()) << "frame " << frame;
        }
    }
    // The fade's frames and its capture when held, then nothing.
    EXPECT_LE(damagedFrames, 20);
    for (int frame = 0; frame < 5; ++frame) {
        director_->stepFrame(kStep);
        EXPECT_TRUE(renderer_.lastFrameDamage().isEmpty()) << "held, frame " << frame;
    }
}

}  // namespace
