// Particle systems drawn on the headless GL: a seeded fire from a definition file against a
// reference picture, probes placed from the emitter's numbers, one draw call for all, and
// the same frame after a context loss.
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using eng::ParticleSystem;
using eng::ParticleSystemQuad;
using eng::RefPtr;
using eng::Vec2;
using testsupport::pixelAt;
using testsupport::Rgba;

constexpr int kFireSide = 256;

void useProjection(int width, int height) {
    eng::Renderer::getInstance().setProjection(
        eng::Mat4::orthographic(0, float(width), 0, float(height), -1024, 1024));
}

std::vector<uint8_t> drawFrame(eng::GLView* view, eng::Node& node, const eng::Color4F& clear) {
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    node.visit();
    eng::Renderer::getInstance().flush();
    std::vector<uint8_t> pixels;
    view->readPixels(pixels);
    return pixels;
}

RefPtr<ParticleSystemQuad> seededFire() {
    RefPtr<ParticleSystemQuad> fire =
        ParticleSystemQuad::create(testsupport::fixturePath("particles/fire_gravity.plist"));
    if (!fire) return nullptr;
    fire->setRandomSeed(2024);
    fire->setPosition(Vec2{kFireSide / 2.0f, 40});
    // Frame 45 at 30 frames per second: the flame is fully grown.
    for (int i = 0; i < 45; ++i) fire->update(1 / 30.0f);
    return fire;
}

TEST(ParticleRender, SeededFireMatchesItsReference) {
    eng::GLView* view = testsupport::ensureHeadlessGL(kFireSide, kFireSide);
    ASSERT_NE(view, nullptr);
    useProjection(kFireSide, kFireSide);
    RefPtr<ParticleSystemQuad> fire = seededFire();
    ASSERT_TRUE(fire);
    ASSERT_GT(fire->getParticleCount(), 50u);
    eng::Renderer::getInstance().resetDrawCallCount();
    const std::vector<uint8_t> pixels = drawFrame(view, *fire, {0.05f, 0.05f, 0.08f, 1});
    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 1u) << "every particle in one draw call";
    EXPECT_TRUE(testsupport::matchesReference(pixels, kFireSide, kFireSide, "particles_fire.png"));

    // Probes from the file's numbers. Particles start within ±24 × ±4 of the emitter with sizes
    // up to 56 and fly at 80..100° with at most 110 points/s for at most 1.75 s, pulled upwards:
    // nothing reaches further sideways than 24 + 110·sin 10°·1.75 + 28 ≈ 86 points, nothing
    // falls below the emitter by more than 4 + 28.
    const Rgba background = pixelAt(pixels, kFireSide, 0, 0);
    EXPECT_TRUE(testsupport::near(background, {13, 13, 20, 255}, 1));
    const int top = kFireSide - 1;
    for (int y = 0; y < kFireSide; y += 8) {
        EXPECT_EQ(pixelAt(pixels, kFireSide, 128 - 90, top - y), background) << "left, y " << y;
        EXPECT_EQ(pixelAt(pixels, kFireSide, 128 + 90, top - y), background) << "right, y " << y;
    }
    for (int x = 0; x < kFireSide; x += 8) EXPECT_EQ(pixelAt(pixels, kFireSide, x, top - 6), background) << x;
    // At the emitter additive blending of the orange start colour (1, 0.55 ± 0.1, 0.12 ± 0.05)
    // saturates red, keeps green above blue.
    const Rgba hot = pixelAt(pixels, kFireSide, 128, top - 48);
    EXPECT_EQ(hot[0], 255);
    EXPECT_GT(hot[1], hot[2] + 40);
}

TEST(ParticleRender, RadiusModeGalaxyWithNormalBlendingMatchesItsReference) {
    constexpr int side = 320;
    eng::GLView* view = testsupport::ensureHeadlessGL(side, side);
    ASSERT_NE(view, nullptr);
    useProjection(side, side);
    RefPtr<ParticleSystemQuad> galaxy =
        ParticleSystemQuad::create(testsupport::fixturePath("particles/galaxy_radius.plist"));
    ASSERT_TRUE(galaxy);
    ASSERT_EQ(galaxy->getEmitterMode(), ParticleSystem::Mode::Radius);
    galaxy->setRandomSeed(77);
    galaxy->setPosition(Vec2{side / 2.0f, side / 2.0f});
    for (int i = 0; i < 45; ++i) galaxy->update(1 / 30.0f);
    std::vector<uint8_t> pixels = drawFrame(view, *galaxy, {0.05f, 0.05f, 0.08f, 1});
    // Blending with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) also lowers the frame's own alpha, which
    // no screen shows: compare the colours as they appear.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    EXPECT_TRUE(testsupport::matchesReference(pixels, side, side, "particles_galaxy.png"));

    // Particles start 100 ± 10 points from the centre and only move inwards (to 5): with sizes
    // up to 56 nothing is drawn further out than 110 + 28 = 138 points.
    const Rgba background = pixelAt(pixels, side, 0, 0);
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float a = eng::degreesToRadians(static_cast<float>(degrees));
        const int x = static_cast<int>(side / 2.0f + 142 * std::cos(a));
        const int y = static_cast<int>(side / 2.0f + 142 * std::sin(a));
        EXPECT_EQ(pixelAt(pixels, side, x, y), background) << degrees << "°";
    }
    // Normal blending of orange particles: on the ring they cover the backdrop with red above
    // green above blue; each particle's own pixels never add up beyond its colour.
    int covered = 0, ring = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x - side / 2.0f, y - side / 2.0f);
            if (d < 40 || d > 100) continue;
            ++ring;
            const Rgba p = pixelAt(pixels, side, x, y);
            if (p[0] > 100 && p[0] > p[1] && p[1] > p[2]) ++covered;
            EXPECT_LE(p[1], p[0] + 2);
        }
    }
    EXPECT_GT(covered, ring / 10) << covered << " of " << ring;
}

// A white 4×4 texture whose top two rows are red and bottom two rows blue (premultiplied).
RefPtr<eng::Texture2D> twoToneTexture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool upper = y < 2;
            pixels.insert(pixels.end(), {uint8_t(upper ? 255 : 0), 0, uint8_t(upper ? 0 : 255), 255});
        }
    RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithData(
        pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 4, 4, eng::Size{4, 4});
    texture->setAliasTexParameters();
    return texture;
}

RefPtr<eng::Texture2D> whiteTexture() {
    std::vector<uint8_t> pixels(16 * 4, 255);
    RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithData(
        pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 4, 4, eng::Size{4, 4});
    texture->setAliasTexParameters();
    return texture;
}

// Particles of one colour and size without spread, emitted at once.
RefPtr<ParticleSystemQuad> still(unsigned int count, eng::Texture2D* texture, float size,
                                 eng::Color4F colour) {
    RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::createWithTotalParticles(count);
    s->setTexture(texture);
    s->setPositionType(ParticleSystem::PositionType::Grouped);
    s->setEmissionRate(1e6f);
    s->setLife(100);
    s->setStartSize(size);
    s->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    s->setStartColor(colour);
    s->setEndColor(colour);
    return s;
}

class ParticleProbes : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        useProjection(kWidth, kHeight);
    }
    // GL point (x, y) is pixel (x, kHeight - 1 - y) of the frame.
    Rgba at(const std::vector<uint8_t>& pixels, int x, int y) const {
        return pixelAt(pixels, kWidth, x, kHeight - 1 - y);
    }
    static constexpr eng::Color4F kBlack{0, 0, 0, 1};
};

TEST_F(ParticleProbes, AParticleSitsWhereItsSpeedTookIt) {
    RefPtr<eng::Texture2D> white = whiteTexture();
    RefPtr<ParticleSystemQuad> s = still(1, white, 10, {1, 0, 0, 1});
    s->setPosition(Vec2{20, 32});
    s->setSpeed(100);
    s->update(0.1f);
    s->update(0.1f);
    // 100 points/s for 0.2 s along the x axis: centred on (40, 32), 10 points wide.
    const auto pixels = drawFrame(view_, *s, kBlack);
    EXPECT_EQ(at(pixels, 40, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 36, 28), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 33, 32), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 47, 32), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 40, 39), (Rgba{0, 0, 0, 255}));
}

TEST_F(ParticleProbes, SpinTurnsTheSquare) {
    RefPtr<eng::Texture2D> white = whiteTexture();
    RefPtr<ParticleSystemQuad> s = still(1, white, 20, {0, 1, 0, 1});
    s->setPosition(Vec2{32, 32});
    s->setStartSpin(45);
    s->setEndSpin(45);
    s->update(0.01f);
    // Turned by 45° the square of side 20 reaches 14.1 points along the axes and no further
    // than |dx| + |dy| = 14.1 along the diagonals.
    const auto pixels = drawFrame(view_, *s, kBlack);
    EXPECT_EQ(at(pixels, 32 + 12, 32), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 32, 32 - 12), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 32 + 9, 32 + 9), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 32 - 9, 32 - 9), (Rgba{0, 0, 0, 255}));
}

TEST_F(ParticleProbes, TextureRowsRunFromTheTopUnlessTheFileFlipsThem) {
    RefPtr<eng::Texture2D> twoTone = twoToneTexture();
    for (int flipped : {1, -1}) {
        RefPtr<ParticleSystemQuad> s = still(1, twoTone, 20, {1, 1, 1, 1});
        s->setPosition(Vec2{32, 32});
        s->setYCoordFlipped(flipped);
        s->update(0.01f);
        const auto pixels = drawFrame(view_, *s, kBlack);
        const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
        EXPECT_EQ(at(pixels, 32, 32 + 6), flipped > 0 ? red : blue) << flipped;
        EXPECT_EQ(at(pixels, 32, 32 - 6), flipped > 0 ? blue : red) << flipped;
    }
}

TEST_F(ParticleProbes, ATextureRectShowsOnlyThatPart) {
    RefPtr<eng::Texture2D> twoTone = twoToneTexture();
    for (float top : {0.0f, 2.0f}) {
        RefPtr<ParticleSystemQuad> s = still(1, twoTone, 20, {1, 1, 1, 1});
        // Rectangles count from the picture's top-left: rows 0-1 are red, rows 2-3 blue.
        s->setTextureWithRect(twoTone, eng::Rect{0, top, 4, 2});
        s->setPosition(Vec2{32, 32});
        s->update(0.01f);
        const auto pixels = drawFrame(view_, *s, kBlack);
        const Rgba expected = top == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
        for (int dy : {-8, 0, 8}) EXPECT_EQ(at(pixels, 32, 32 + dy), expected) << top << " " << dy;
    }
}

TEST_F(ParticleProbes, BlendingAndOpacityModifyRGB) {
    RefPtr<eng::Texture2D> white = whiteTexture();
    struct Case {
        const char* name;
        unsigned int particles;
        bool additive;
        bool opacityModifiesRGB;
        eng::Color4F colour;
        int expectedRed;
        uint8_t nodeOpacity = 255;
    };
    const Case cases[] = {
        // Premultiplied blend with premultiplied vertex colour: half-transparent red over black.
        {"premultiplied, half alpha", 1, false, true, {1, 0, 0, 0.5f}, 128},
        // Straight vertex colour under the premultiplied blend adds its full red.
        {"straight colour, half alpha", 1, false, false, {1, 0, 0, 0.5f}, 255},
        // Additive: SRC_ALPHA, ONE — two half-red opaque particles add up to full red.
        {"additive, one", 1, true, false, {0.5f, 0, 0, 1}, 128},
        {"additive, two", 2, true, false, {0.5f, 0, 0, 1}, 255},
        // The node's own opacity fades its particles like any other node's content.
        {"node at half opacity", 1, false, true, {1, 0, 0, 1}, 128, 128},
    };
    for (const Case& c : cases) {
        RefPtr<ParticleSystemQuad> s = still(c.particles, white, 16, c.colour);
        s->setPosition(Vec2{32, 32});
        s->setBlendAdditive(c.additive);
        s->setOpacityModifyRGB(c.opacityModifiesRGB);
        s->setOpacity(c.nodeOpacity);
        s->update(0.01f);
        ASSERT_EQ(s->getParticleCount(), c.particles);
        const auto pixels = drawFrame(view_, *s, kBlack);
        EXPECT_NEAR(at(pixels, 32, 32)[0], c.expectedRed, 2) << c.name;
    }
}

TEST_F(ParticleProbes, HundredsOfParticlesGoOutInOneDrawCall) {
    RefPtr<eng::Texture2D> white = whiteTexture();
    RefPtr<ParticleSystemQuad> s = still(800, white, 4, {1, 1, 1, 1});
    s->setPosition(Vec2{32, 32});
    s->setPosVar(Vec2{30, 30});
    s->setRandomSeed(3);
    s->update(0.01f);
    ASSERT_EQ(s->getParticleCount(), 800u);
    eng::Renderer::getInstance().resetDrawCallCount();
    drawFrame(view_, *s, kBlack);
    EXPECT_EQ(eng::Renderer::getInstance().drawCallCount(), 1u);
    // Quads are written for every live particle, centred where the particle is.
    const auto& p = s->getParticles()[0];
    const auto& q = s->getQuads()[0];
    EXPECT_NEAR((q.bl.x + q.tr.x) / 2, p.pos.x, 1e-4f);
    EXPECT_NEAR((q.bl.y + q.tr.y) / 2, p.pos.y, 1e-4f);
}

TEST(ParticleRender, EmbeddedPictureAndBuffersComeBackAfterAContextLoss) {
    eng::GLView* view = testsupport::ensureHeadlessGL(kFireSide, kFireSide);
    ASSERT_NE(view, nullptr);
    useProjection(kFireSide, kFireSide);
    RefPtr<ParticleSystemQuad> fire = seededFire();
    ASSERT_TRUE(fire);
    const eng::Color4F clear{0, 0, 0, 1};
    const std::vector<uint8_t> before = drawFrame(view, *fire, clear);

    ASSERT_TRUE(view->recreateContext());
    eng::Renderer::getInstance().invalidateGLObjects();
    eng::Renderer::getInstance().backend().forgetState();
    eng::ShaderCache::getInstance().reloadDefaultShaders();
    eng::TextureCache::getInstance().reloadAllTextures();
    view->bindDefaultFramebuffer();
    view->setViewport();
    useProjection(kFireSide, kFireSide);

    const std::vector<uint8_t> after = drawFrame(view, *fire, clear);
    ASSERT_EQ(before.size(), after.size());
    int worst = 0;
    for (std::size_t i = 0; i < before.size(); ++i) worst = std::max(worst, std::abs(before[i] - after[i]));
    EXPECT_LE(worst, 1) << "the same frame after the loss";
    EXPECT_GT(std::count_if(after.begin(), after.end(), [](uint8_t v) { return v > 200; }), 1000)
        << "and not an empty one";
}

TEST(ParticleRender, OnStageTheDirectorStepsAndDrawsTheSystemAndRemovesItWhenDone) {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = testsupport::ensureHeadlessGL(64, 64);
    ASSERT_NE(view, nullptr);
    director->reset();
    director->setOpenGLView(view);
    RefPtr<eng::Texture2D> white = whiteTexture();
    RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::createWithTotalParticles(100);
    s->setTexture(white);
    s->setEmissionRate(30);
    s->setLife(0.5f);
    s->setDuration(1);
    s->setStartSize(8);
    s->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    s->setPosition(Vec2{32, 32});
    s->setAutoRemoveOnFinish(true);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(s);
    director->runWithScene(scene);
    // 30 particles per second living 0.5 s: after 0.5 s of frames at 30 fps, 14 to 15 are alive
    // and the one at the emitter is drawn white.
    for (int i = 0; i < 15; ++i) director->stepFrame(1 / 30.0f);
    EXPECT_GE(s->getParticleCount(), 14u);
    EXPECT_LE(s->getParticleCount(), 15u);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(view->readPixels(pixels));
    EXPECT_EQ(pixelAt(pixels, 64, 32, 31), (Rgba{255, 255, 255, 255}));
    // Emission ends after 1 s, the last particle half a second later; then the system leaves.
    for (int i = 0; i < 20; ++i) director->stepFrame(1 / 30.0f);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParent(), scene) << "live particles keep it on stage";
    for (int i = 0; i < 15; ++i) director->stepFrame(1 / 30.0f);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    director->reset();
}

}  // namespace
