/*
 * Checks how a sprite turns a picture rectangle into the positions, texture coordinates and
 * colours of its quad, and how the frame cache hands out and drops frames. The fixture builds one
 * opaque white 64 × 32 texture for each test in a headless GL context, and the tests cut
 * rectangles or frames from it. Frames reach a sprite directly or by name through the cache, a
 * process-wide singleton that is emptied after each test.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::Rect;
using eng::RefPtr;
using eng::Size;
using eng::Vec2;

// Texture coordinates are checked on a 64 × 32 texture: u = x / 64, v = y / 32 (v from the top).
struct SpriteTest : testing::Test {
    // Declared before sheet, so it is constructed first and destroyed last.
    eng::AutoreleasePool pool;
    RefPtr<eng::Texture2D> sheet;
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use sheet
        // without checking it again.
        ASSERT_NE(testsupport::ensureHeadlessGL(16, 16), nullptr) << "headless EGL is not available";
        std::vector<uint8_t> pixels(64 * 32 * 4, 255);
        sheet = eng::Texture2D::createWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 64, 32,
                                               Size{64, 32});
        ASSERT_TRUE(sheet);
    }
    // The cache outlives the fixture, so a name such as "turned" would otherwise still be found by
    // the next test.
    void TearDown() override { eng::SpriteFrameCache::getInstance().removeSpriteFrames(); }
};

void expectUV(const eng::V3F_C4B_T2F& v, float u, float t) {
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, t);
}

void expectXY(const eng::V3F_C4B_T2F& v, float x, float y) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
}

TEST_F(SpriteTest, TextureRectSetsSizeAndCoordinatesAndFlipsSwapThem) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(sheet, Rect{16, 8, 32, 16});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{32, 16}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    const eng::V3F_C4B_T2F_Quad& q = sprite->getQuad();
    expectXY(q.bl, 0, 0);
    expectXY(q.tr, 32, 16);
    // The rectangle's top edge (y 8) is the quad's top.
    expectUV(q.tl, 0.25f, 0.25f);
    // Right edge (16 + 32) / 64 = 0.75, bottom edge (8 + 16) / 32 = 0.75.
    expectUV(q.br, 0.75f, 0.75f);

    // A flip in x exchanges u between the left and right corners and leaves v alone: tl goes from
    // (0.25, 0.25) to (0.75, 0.25).
    sprite->setFlipX(true);
    expectUV(sprite->getQuad().tl, 0.75f, 0.25f);
    expectUV(sprite->getQuad().br, 0.25f, 0.75f);
    sprite->setFlipY(true);
    expectUV(sprite->getQuad().tl, 0.75f, 0.75f);
    expectUV(sprite->getQuad().br, 0.25f, 0.25f);
}

TEST_F(SpriteTest, RotatedAndTrimmedFramesShowUprightInTheirOriginalBox) {
    // A 16 × 8 picture stored turned clockwise at (40, 0) in the sheet, so it takes 8 × 16
    // there; trimmed from a 20 × 12 original and shifted 1 right, 2 up from its centre.
    eng::SpriteFrame* frame =
        eng::SpriteFrame::createWithTexture(sheet, Rect{40, 0, 16, 8}, true, Vec2{1, 2}, Size{20, 12});
    eng::SpriteFrameCache::getInstance().addSpriteFrame(frame, "turned");
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("turned");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 12}));
    const eng::V3F_C4B_T2F_Quad& q = sprite->getQuad();
    // Centred in 20 × 12: (2, 2)..(18, 10), then the offset.
    expectXY(q.bl, 3, 4);
    expectXY(q.tr, 19, 12);
    // Upright bottom-left comes from the stored top-left; upright top-right from bottom-right.
    expectUV(q.bl, 40.0f / 64, 0);
    // The stored block spans 40 to 48 across and 0 to 16 down, because the turned picture's height
    // of 8 runs along u and its width of 16 along v.
    expectUV(q.tr, 48.0f / 64, 16.0f / 32);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);

    eng::SpriteFrame* other = eng::SpriteFrame::createWithTexture(sheet, Rect{0, 0, 8, 8});
    sprite->setSpriteFrame(other);
    EXPECT_FALSE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("missing"), nullptr);
}

TEST_F(SpriteTest, OpacityGoesIntoRgbOfPremultipliedPictures) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(sheet);
    ASSERT_TRUE(sheet->hasPremultipliedAlpha());
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());
    sprite->setColor(eng::Color3B{255, 128, 0});
    sprite->setOpacity(102);
    // Scaled by 102 / 255 = 0.4: 255 gives 102, 128 gives 51.2, stored as 51, and 0 stays 0.
    EXPECT_EQ(sprite->getQuad().tl.color, (eng::Color4B{102, 51, 0, 102}));
    // The full colour comes back without another setColor, so the sprite has to keep the unscaled
    // colour apart from the quad's.
    sprite->setOpacityModifyRGB(false);
    EXPECT_EQ(sprite->getQuad().tl.color, (eng::Color4B{255, 128, 0, 102}));
}

TEST_F(SpriteTest, CacheDropsOnlyFramesNobodyElseHolds) {
    auto& cache = eng::SpriteFrameCache::getInstance();
    RefPtr<eng::SpriteFrame> held = eng::SpriteFrame::createWithTexture(sheet, Rect{0, 0, 4, 4});
    cache.addSpriteFrame(held, "held");
    cache.addSpriteFrame(eng::SpriteFrame::createWithTexture(sheet, Rect{4, 0, 4, 4}), "loose");
    // Gives up the pool's references, which leaves the cache as the only holder of "loose"; before
    // this step the frame would still count as in use.
    pool.drain();
    cache.removeUnusedSpriteFrames();
    EXPECT_TRUE(cache.hasSpriteFrame("held"));
    EXPECT_FALSE(cache.hasSpriteFrame("loose"));
    EXPECT_EQ(cache.spriteFrameByName("held"), held.get());
}

}  // namespace
