// The effect sample themes' frozen copies drawn at fixed frames with a scripted finger: the
// water ripple over the night sky and the sparkle that follows the finger at dusk. Probes come
// from the frozen pictures' own numbers (the gradients the earlier sample themes were drawn
// with): where no ripple or particle can reach, the picture shows undistorted.
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"
#include "engine/Director.h"
#include "engine/input/TouchScript.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The pictures' size: the window shows them at scale 1.
constexpr int kWidth = 270, kHeight = 480;
constexpr double kFps = 30;

// The night sky: water from row 300 with 4-row stripes every 12 rows, the moon at (200, 70).
constexpr int kWaterTop = 300, kStripePeriod = 12, kStripeRows = 4;
const testsupport::Rgba kWater{10, 40, 80, 255}, kStripe{70, 130, 180, 255}, kMoon{240, 235, 200, 255};
// Dusk: a vertical gradient.
const testsupport::Rgba kDuskTop{40, 10, 60, 255}, kDuskBottom{120, 40, 90, 255};

testsupport::Rgba waterAt(int row) {
    return (row - kWaterTop) % kStripePeriod < kStripeRows ? kStripe : kWater;
}

testsupport::Rgba duskAt(int row) {
    const double t = row / static_cast<double>(kHeight - 1);
    testsupport::Rgba c;
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int>(std::lround(kDuskTop[i] + (kDuskBottom[i] - kDuskTop[i]) * t));
    c[3] = 255;
    return c;
}

class EffectsRender : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        useScreen(kWidth, kHeight);
        assetRoot_ = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(testsupport::fixturePath("effects/assets"));
    }
    void TearDown() override {
        if (script_) script_->stop();
        script_ = nullptr;
        CQMTouchMgr::release();
        eng::FileUtils::getInstance().setAssetRoot(assetRoot_);
        testsupport::SceneFixture::TearDown();
    }

    // Builds the theme, seeds every particle system and runs the scene with the script.
    void run(const std::string& theme, const char* touches) {
        const std::string root = testsupport::fixturePath("effects/" + theme);
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
        ASSERT_NE(layer, nullptr);
        layer_ = layer;
        uint64_t seed = 1;
        for (eng::Array* list : {layer->getEffects(), layer->getDecorations()}) {
            for (const auto& node : *list)
                if (auto* system = dynamic_cast<eng::ParticleSystem*>(node.get()))
                    system->setRandomSeed(seed++);
        }
        if (auto* system = dynamic_cast<eng::ParticleSystem*>(CQMTouchMgr::getInstance()->getCurrentEffect()))
            system->setRandomSeed(seed++);
        eng::Director* director = eng::Director::getInstance();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        // The scene enters in this step; touches at time 0 then find its layer registered.
        director->stepFrame(0);
        std::string error;
        script_ = eng::TouchScript::createWithString(touches, &error);
        ASSERT_NE(script_, nullptr) << error;
        script_->start(director->getScheduler());
    }

    // Steps up to frame (frame k: k steps of 1/30 s) and reads the picture.
    std::vector<uint8_t> frameAt(int frame) {
        eng::Director* director = eng::Director::getInstance();
        for (; frame_ <= frame; ++frame_)
            director->stepFrame(frame_ == 0 ? 0.0f : static_cast<float>(1 / kFps));
        eng::Renderer::getInstance().flush();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view_->readPixels(rgba));
        return rgba;
    }

    static void expectPixel(const std::vector<uint8_t>& rgba, int x, int y, const testsupport::Rgba& colour,
                            const char* what) {
        const testsupport::Rgba actual = testsupport::pixelAt(rgba, kWidth, x, y);
        EXPECT_TRUE(testsupport::near(actual, colour))
            << what << " at " << x << "," << y << ": " << actual[0] << " " << actual[1] << " " << actual[2];
    }

    std::string assetRoot_;
    eng::RefPtr<eng::TouchScript> script_;
    COrinSence* layer_ = nullptr;
    int frame_ = 0;
};

constexpr const char* kRippleTouches = R"(# across the water
0.00 down 0 0.30 0.75
0.10 move 0 0.40 0.76
0.20 move 0 0.50 0.78
0.30 move 0 0.60 0.80
0.40 up   0 0.60 0.80
)";

// Water pixels within the box around (cx, cy) (rows from the top) that the picture does not show.
int distortedWater(const std::vector<uint8_t>& rgba, int cx, int cy, int half) {
    int count = 0;
    for (int y = std::max(kWaterTop + 12, cy - half); y < std::min(kHeight, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(kWidth, cx + half); ++x)
            count += !testsupport::near(testsupport::pixelAt(rgba, kWidth, x, y), waterAt(y));
    return count;
}

TEST_F(EffectsRender, RippleThemeWithAFingerAcrossTheWater) {
    ASSERT_NO_FATAL_FAILURE(run("night-sky", kRippleTouches));
    auto* ripple = dynamic_cast<CZaviRippleSprite*>(CQMTouchMgr::getInstance()->getCurrentEffect());
    ASSERT_NE(ripple, nullptr);
    // The surface shows the background's picture over the whole window.
    auto* background = dynamic_cast<eng::Sprite*>(layer_->getBackgrounds()->objectAtIndex(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(ripple->getTexture(), background->getTexture());
    EXPECT_EQ(ripple->getParent(), layer_);

    // The first touch at (81, 360): its ripple starts with no radius.
    std::vector<uint8_t> rgba = frameAt(0);
    EXPECT_TRUE(testsupport::matchesReference(rgba, kWidth, kHeight, "effects_ripple_frame00.png"));
    EXPECT_EQ(ripple->getRippleList().size(), 1u);
    EXPECT_EQ(distortedWater(rgba, 81, 360, 40), 0);
    expectPixel(rgba, 200, 70, kMoon, "moon");

    // Half a second of frames, each stepping the ripples twice: the first front is near 100
    // units out; the window's far corner and the moon are beyond every front.
    rgba = frameAt(15);
    EXPECT_TRUE(testsupport::matchesReference(rgba, kWidth, kHeight, "effects_ripple_frame15.png"));
    EXPECT_GT(distortedWater(rgba, 81, 360, 40), 200);
    expectPixel(rgba, 200, 70, kMoon, "moon");
    for (int row : {462, 470, 476}) expectPixel(rgba, 265, row, waterAt(row), "far water");
}

constexpr const char* kSparkleTouches = R"(# held down and moved
0.00 down 0 0.30 0.40
0.25 move 0 0.40 0.35
0.50 move 0 0.50 0.40
0.75 move 0 0.60 0.45
1.50 up   0 0.60 0.45
)";

TEST_F(EffectsRender, ParticleTouchThemeFollowsTheFinger) {
    ASSERT_NO_FATAL_FAILURE(run("sparkle-touch", kSparkleTouches));
    auto* sparkle = dynamic_cast<eng::ParticleSystem*>(CQMTouchMgr::getInstance()->getCurrentEffect());
    ASSERT_NE(sparkle, nullptr);

    // t = 1/3 s: the finger is at (108, 168) since 0.25 s; new sparks are brightest there.
    std::vector<uint8_t> rgba = frameAt(10);
    EXPECT_TRUE(testsupport::matchesReference(rgba, kWidth, kHeight, "effects_sparkle_frame10.png"));
    EXPECT_TRUE(sparkle->isActive());
    EXPECT_FLOAT_EQ(sparkle->getPosition().x, 108);
    EXPECT_FLOAT_EQ(sparkle->getPosition().y, kHeight - 168);
    const testsupport::Rgba finger = testsupport::pixelAt(rgba, kWidth, 108, 168);
    EXPECT_GT(finger[0] + finger[1] + finger[2], 3 * 200)
        << finger[0] << " " << finger[1] << " " << finger[2];
    for (int row : {10, 30}) expectPixel(rgba, 250, row, duskAt(row), "sky above the sparks");

    // 2.5 s: the finger went up at 1.5 s and the last sparks (0.7 s at most) are gone.
    rgba = frameAt(75);
    EXPECT_TRUE(testsupport::matchesReference(rgba, kWidth, kHeight, "effects_sparkle_frame75.png"));
    EXPECT_FALSE(sparkle->isActive());
    EXPECT_EQ(sparkle->getParticleCount(), 0u);
    for (int row : {162, 168, 216}) expectPixel(rgba, 162, row, duskAt(row), "where the finger was");
}

}  // namespace
