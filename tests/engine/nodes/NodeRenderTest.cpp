#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Color4B;
using eng::Vec2;
using testsupport::Rgba;

constexpr int kSize = 128;
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

struct NodeRenderTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = nullptr;

    void SetUp() override {
        view = testsupport::ensureHeadlessGL(kSize, kSize);
        ASSERT_NE(view, nullptr) << "headless EGL is not available";
        director->reset();
        director->setOpenGLView(view);
    }
    void TearDown() override {
        director->reset();
        director->setOpenGLView(nullptr);
    }

    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        return scene;
    }
    std::vector<uint8_t> drawFrame() {
        director->stepFrame(1.0f / 30);
        std::vector<uint8_t> pixels;
        view->readPixels(pixels);
        return pixels;
    }
    // GL points (y up) to the probe's rows from the top.
    static Rgba at(const std::vector<uint8_t>& pixels, int x, int yUp) {
        return testsupport::pixelAt(pixels, kSize, x, kSize - 1 - yUp);
    }
    static eng::Sprite* red() { return eng::Sprite::create(testsupport::fixturePath("nodes/red4x4.png")); }
};

#define EXPECT_PIXEL(pixels, x, y, colour, tolerance)                                                    \
    do {                                                                                                 \
        Rgba actual_ = at(pixels, x, y);                                                                 \
        EXPECT_TRUE(testsupport::near(actual_, colour, tolerance))                                       \
            << "at (" << x << ", " << y << "): " << actual_[0] << "," << actual_[1] << "," << actual_[2] \
            << "," << actual_[3];                                                                        \
    } while (false)

TEST_F(NodeRenderTest, ColourLayersFillTheirRectangleAtTheirOpacity) {
    eng::Scene* scene = runScene();
    scene->addChild(eng::LayerColor::create(Color4B{0, 0, 255, 255}));
    eng::LayerColor* half = eng::LayerColor::create(Color4B{255, 0, 0, 128}, 64, 32);
    half->setPosition(Vec2{16, 16});
    scene->addChild(half);
    std::vector<uint8_t> pixels = drawFrame();
    // Half-opaque red over blue: red 128, blue 255 × (1 − 128/255) = 127.
    EXPECT_PIXEL(pixels, 20, 20, (Rgba{128, 0, 127, 255}), 2);
    EXPECT_PIXEL(pixels, 79, 47, (Rgba{128, 0, 127, 255}), 2);
    EXPECT_PIXEL(pixels, 81, 20, kBlue, 0);
    EXPECT_PIXEL(pixels, 20, 49, kBlue, 0);
    EXPECT_TRUE(testsupport::matchesReference(pixels, kSize, kSize, "nodes_layer_color.png"));
}

TEST_F(NodeRenderTest, SpritesFollowAnchorRotationScaleOpacityAndFlip) {
    eng::Scene* scene = runScene();
    // A: ×10 from the bottom-left corner at (4, 4): covers 4..44 on both axes.
    eng::Sprite* a = red();
    ASSERT_NE(a, nullptr);
    a->setAnchorPoint(Vec2{0, 0});
    a->setPosition(Vec2{4, 4});
    a->setScale(10);
    scene->addChild(a);
    // B: ×10 about its centre at (96, 32), turned 45°: a diamond reaching 28.3 along the axes.
    eng::Sprite* b = red();
    b->setPosition(Vec2{96, 32});
    b->setScale(10);
    b->setRotation(45);
    scene->addChild(b);
    // C: half opaque, 40 × 20 hanging from its top-right corner at (44, 124).
    eng::Sprite* c = red();
    c->setAnchorPoint(Vec2{1, 1});
    c->setPosition(Vec2{44, 124});
    c->setScale(10, 5);
    c->setOpacity(128);
    scene->addChild(c);
    // D: the 2 × 2 quadrants picture (red, green / blue, white) ×16 at (96, 96), mirrored.
    eng::Sprite* d = eng::Sprite::create(testsupport::fixturePath("nodes/quadrants2x2.png"));
    ASSERT_NE(d, nullptr);
    d->setPosition(Vec2{96, 96});
    d->setScale(16);
    d->setFlipX(true);
    scene->addChild(d);

    std::vector<uint8_t> pixels = drawFrame();
    EXPECT_PIXEL(pixels, 5, 5, kRed, 0);
    EXPECT_PIXEL(pixels, 43, 43, kRed, 0);
    EXPECT_PIXEL(pixels, 2, 24, kBlack, 0);
    EXPECT_PIXEL(pixels, 46, 24, kBlack, 0);

    EXPECT_PIXEL(pixels, 96, 32, kRed, 0);
    EXPECT_PIXEL(pixels, 96 + 26, 32, kRed, 8);  // along an axis: inside up to 28.3
    EXPECT_PIXEL(pixels, 96, 32 - 26, kRed, 8);
    EXPECT_PIXEL(pixels, 96 + 17, 32 + 17, kBlack, 0);  // 24 out along a side's normal: past the half side 20

    EXPECT_PIXEL(pixels, 24, 114, (Rgba{128, 0, 0, 255}), 2);
    EXPECT_PIXEL(pixels, 24, 102, kBlack, 0);

    // Texel centres sit 8 points into each quadrant (pixel centres half a point off, so a
    // little of the neighbour is filtered in); mirrored, green is top-left.
    EXPECT_PIXEL(pixels, 88, 104, kGreen, 12);
    EXPECT_PIXEL(pixels, 104, 104, kRed, 12);
    EXPECT_PIXEL(pixels, 88, 88, kWhite, 16);
    EXPECT_PIXEL(pixels, 104, 88, kBlue, 12);
    EXPECT_TRUE(testsupport::matchesReference(pixels, kSize, kSize, "nodes_sprite_transforms.png"));
}

TEST_F(NodeRenderTest, ZOrderDecidesWhatIsOnTopAndTagsFindChildrenToReorder) {
    eng::Scene* scene = runScene();
    constexpr int kRedTag = 1, kGreenTag = 2, kBlueTag = 3;
    // Added out of order; equal z keeps the order of arrival.
    eng::LayerColor* redLayer = eng::LayerColor::create(Color4B{255, 0, 0, 255}, 64, 64);
    eng::LayerColor* greenLayer = eng::LayerColor::create(Color4B{0, 255, 0, 255}, 64, 64);
    eng::LayerColor* blueLayer = eng::LayerColor::create(Color4B{0, 0, 255, 255}, 64, 64);
    redLayer->setPosition(Vec2{0, 0});
    greenLayer->setPosition(Vec2{32, 32});
    blueLayer->setPosition(Vec2{16, 16});
    scene->addChild(greenLayer, 2, kGreenTag);
    scene->addChild(redLayer, 5, kRedTag);
    scene->addChild(blueLayer, 2, kBlueTag);
    // Inside the white parent: a child below z 0 is hidden by the parent's own quad.
    eng::LayerColor* parent = eng::LayerColor::create(Color4B{255, 255, 255, 255}, 24, 24);
    parent->setPosition(Vec2{100, 100});
    eng::LayerColor* under = eng::LayerColor::create(Color4B{255, 0, 0, 255}, 8, 8);
    eng::LayerColor* over = eng::LayerColor::create(Color4B{0, 0, 255, 255}, 8, 8);
    over->setPosition(Vec2{16, 16});
    parent->addChild(under, -1);
    parent->addChild(over, 1);
    scene->addChild(parent);

    std::vector<uint8_t> pixels = drawFrame();
    EXPECT_PIXEL(pixels, 40, 40, kRed, 0);    // red (z 5) covers everything it reaches
    EXPECT_PIXEL(pixels, 70, 70, kBlue, 0);   // blue came after green at the same z
    EXPECT_PIXEL(pixels, 90, 90, kGreen, 0);  // green alone
    EXPECT_PIXEL(pixels, 102, 102, kWhite, 0);
    EXPECT_PIXEL(pixels, 120, 120, kBlue, 0);
    EXPECT_TRUE(testsupport::matchesReference(pixels, kSize, kSize, "nodes_z_order.png"));

    scene->reorderChild(scene->getChildByTag(kGreenTag), 9);
    scene->getChildByTag(kRedTag)->setZOrder(-1);
    pixels = drawFrame();
    EXPECT_PIXEL(pixels, 20, 20, kBlue, 0);   // red went below blue
    EXPECT_PIXEL(pixels, 40, 40, kGreen, 0);  // green went to the top
    EXPECT_PIXEL(pixels, 70, 70, kGreen, 0);
    EXPECT_PIXEL(pixels, 8, 8, kRed, 0);
}

TEST_F(NodeRenderTest, TwoHundredSpritesOfOneTextureTakeOneDrawCall) {
    eng::Scene* scene = runScene();
    eng::SpriteBatchNode* batch =
        eng::SpriteBatchNode::create(testsupport::fixturePath("nodes/red4x4.png"), 200);
    ASSERT_NE(batch, nullptr);
    scene->addChild(batch);
    constexpr int kSprites = 200;
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(batch->getTexture());
        sprite->setAnchorPoint(Vec2{0, 0});
        // A 20 × 10 grid of 4 × 4 sprites, 6 points apart.
        sprite->setPosition(Vec2{2.0f + 6 * (i % 20), 2.0f + 6 * (i / 20)});
        batch->addChild(sprite);
    }
    // Another picture's sprite is refused by the batch.
    eng::Sprite* stranger = eng::Sprite::create(testsupport::fixturePath("nodes/quadrants2x2.png"));
    batch->addChild(stranger);
    EXPECT_EQ(batch->getChildrenCount(), static_cast<std::size_t>(kSprites));

    std::vector<uint8_t> pixels = drawFrame();
    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 1u);
    EXPECT_PIXEL(pixels, 3, 3, kRed, 0);                           // the first sprite
    EXPECT_PIXEL(pixels, 2 + 6 * 19 + 1, 2 + 6 * 9 + 1, kRed, 0);  // the last
    EXPECT_PIXEL(pixels, 7, 3, kBlack, 0);                         // the gap between two
    EXPECT_PIXEL(pixels, 3, 2 + 6 * 10 + 1, kBlack, 0);            // above the last row

    // A colour layer between two runs of sprites splits the batch: three calls.
    eng::LayerColor* between = eng::LayerColor::create(Color4B{0, 0, 255, 255}, 8, 8);
    between->setPosition(Vec2{120, 120});
    scene->addChild(between, 1);
    eng::Sprite* after = eng::Sprite::createWithTexture(batch->getTexture());
    scene->addChild(after, 2);
    drawFrame();
    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 3u);
}

}  // namespace
