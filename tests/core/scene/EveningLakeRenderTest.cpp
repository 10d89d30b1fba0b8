// The default theme (its frozen copy "evening-lake") at frames 45 and 90 of 30 per second, after
// the clock's first tick, against reference pictures, with probes placed from the theme's
// numbers: the sky, the sun, the boat's lantern and the bank in front.
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Half the design size (1080 × 1920): every design length shows at half.
constexpr int kWidth = 540, kHeight = 960;
constexpr float kScale = 0.5f;
constexpr double kFps = 30;

struct Spot {
    float x, y;
};
// A point of a picture placed with its top-left at the fractions (fx, fy) of the screen.
Spot inPicture(float fx, float fy, float x, float y) {
    return {fx * kWidth + x * kScale, fy * kHeight + y * kScale};
}

// The theme's numbers: the top of the sky ramp; the sun's disc at (700, 978) of the background,
// under the halo, whose centre adds its colour at 0.45 of its opacity (it fades out over 4 s and
// in over the next 4);
// the lantern at (252, 78) of the boat's cell, the boat placed at (0.16, 0.655) (it bobs by a
// pixel or two); the bank at (400, 1210) of the pines' picture, placed at (0.6111, 0.3646).
const testsupport::Rgba kSkyTop{20, 26, 68, 255};
const testsupport::Rgba kSun{255, 247, 224, 255};
const testsupport::Rgba kHalo{255, 216, 160, 255};
constexpr double kHaloCentreAlpha = 0.45, kHaloFade = 4;

testsupport::Rgba sunUnderHalo(double seconds) {
    const double phase = std::fmod(seconds, 2 * kHaloFade);
    const double opacity = phase < kHaloFade ? 1 - phase / kHaloFade : (phase - kHaloFade) / kHaloFade;
    const double a = kHaloCentreAlpha * opacity;
    testsupport::Rgba colour{};
    for (int c = 0; c < 3; ++c) colour[c] = static_cast<int>(std::lround(kSun[c] + (kHalo[c] - kSun[c]) * a));
    colour[3] = 255;
    return colour;
}
const testsupport::Rgba kLantern{255, 212, 147, 255};
const testsupport::Rgba kBank{26, 20, 48, 255};

class EveningLakeRenderTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        useScreen(kWidth, kHeight);
        int64_t moment = 0;
        std::string why;
        ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-03-09T18:42:10", moment, why)) << why;
        eng::TimeOfDay::setFixed(moment);
    }
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        CQMTouchMgr::release();
        testsupport::SceneFixture::TearDown();
    }

    void expectColour(const std::vector<uint8_t>& rgba, Spot spot, const testsupport::Rgba& colour,
                      int tolerance, const char* what) {
        const int x = static_cast<int>(std::lround(spot.x)), y = static_cast<int>(std::lround(spot.y));
        const testsupport::Rgba actual = testsupport::pixelAt(rgba, kWidth, x, y);
        EXPECT_TRUE(testsupport::near(actual, colour, tolerance))
            << what << " at " << x << "," << y << ": " << actual[0] << " " << actual[1] << " " << actual[2];
    }
};

TEST_F(EveningLakeRenderTest, FramesFortyFiveAndNinety) {
    if (eng::FileUtils::getInstance().fullPathForFilename("lwp/ripple_texture.png").empty())
        GTEST_SKIP() << "the packaged pictures were not drawn";
    const std::string root = testsupport::fixturePath("scene/evening-lake");
    ASSERT_NE(runTheme(root), nullptr);
    eng::Director* director = eng::Director::getInstance();

    int frame = 0;
    for (int target : {45, 90}) {
        for (; frame <= target; ++frame)
            director->stepFrame(frame == 0 ? 0.0f : static_cast<float>(1 / kFps));
        SCOPED_TRACE("frame " + std::to_string(target));
        eng::Renderer::getInstance().flush();
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(view_->readPixels(rgba));
        EXPECT_TRUE(testsupport::matchesReference(
            rgba, kWidth, kHeight, "scene_evening_lake_frame" + std::to_string(target) + ".png"));

        expectColour(rgba, {270, 3}, kSkyTop, 10, "top of the sky");
        expectColour(rgba, inPicture(0, 0, 700, 978), sunUnderHalo(target / kFps), 6, "sun");
        expectColour(rgba, inPicture(0.16f, 0.655f, 252, 78), kLantern, 24, "lantern");
        expectColour(rgba, inPicture(0.6111f, 0.3646f, 400, 1210), kBank, 8, "bank");
    }
}

}  // namespace
