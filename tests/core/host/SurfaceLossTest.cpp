// A lost surface end to end: the engine's context is destroyed and made again, the host calls
// the renderer init once more, and the director goes on to draw the same frame as before the
// loss: a sprite from a file, a label and particles whose picture came from embedded data.
#include "core/host/RendererHost.h"
#include "engine/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/GLView.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::pixelAt;
using testsupport::Rgba;

std::vector<uint8_t> frame(eng::GLView* view) {
    // dt 0: nothing moves, so the two frames are comparable.
    eng::Director::getInstance()->stepFrame(0);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(view->readPixels(rgba));
    return rgba;
}

TEST(SurfaceLossTest, TheDirectorDrawsTheSameFrameAfterANewContext) {
    ASSERT_TRUE(testsupport::requiredFontsPresent());
    RendererHost::init(nullptr, 1080, 1920);
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->makeCurrent());
    const eng::Size size = view->getFrameSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);

    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* sprite = eng::Sprite::create(testsupport::fixturePath("images/rgb8.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setScale(size.width / 8);
    sprite->setPosition(size.width / 2, size.height * 0.75f);
    scene->addChild(sprite);
    eng::LabelTTF* label = eng::LabelTTF::create("Surface", "Arial", size.width / 8);
    ASSERT_NE(label, nullptr);
    label->setPosition(size.width / 2, size.height / 2);
    scene->addChild(label);
    eng::ParticleSystemQuad* particles =
        eng::ParticleSystemQuad::create(testsupport::fixturePath("particles/smoke_png.plist"));
    ASSERT_NE(particles, nullptr);
    particles->setPosition(size.width / 2, size.height * 0.2f);
    scene->addChild(particles);
    director->replaceScene(scene);
    director->startAnimation();
    for (int k = 0; k < 20; ++k) director->stepFrame(1.0f / 30);

    const std::vector<uint8_t> before = frame(view);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(width) * height * 4);
    // The sprite's first column is red; the label and the smoke leave the black background somewhere.
    const Rgba spriteProbe = pixelAt(before, width, width / 2 - width / 4 + width / 16, height / 4);
    EXPECT_TRUE(testsupport::near(spriteProbe, Rgba{255, 0, 0, 255}))
        << spriteProbe[0] << "," << spriteProbe[1];
    const auto litIn = [&](const std::vector<uint8_t>& rgba, int top, int bottom) {
        int lit = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) lit += pixelAt(rgba, width, x, y)[0] > 32;
        return lit;
    };
    EXPECT_GT(litIn(before, height * 45 / 100, height * 55 / 100), 0) << "label";
    EXPECT_GT(litIn(before, height * 70 / 100, height * 90 / 100), 0) << "smoke";

    ASSERT_TRUE(view->recreateContext());
    RendererHost::init(nullptr, 1080, 1920);
    EXPECT_TRUE(director->isAnimating());
    const std::vector<uint8_t> after = frame(view);
    ASSERT_EQ(after.size(), before.size());
    std::size_t beyond = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            beyond += !testsupport::near(pixelAt(before, width, x, y), pixelAt(after, width, x, y));
    EXPECT_LE(beyond, static_cast<std::size_t>(width) * height * testsupport::kMaxFractionBeyond);
    director->reset();
}

}  // namespace
