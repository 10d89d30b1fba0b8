// The sample theme (its frozen copy without the modifier-driven sprites) drawn at frames 0, 15
// and 45 of 30 per second, against reference pictures, with probes placed from the theme's
// numbers: the gradient background, the dial's hand for the frame time, the composite's parts
// and the clickable button.
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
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
// The dial: 8 cells of 96 × 96 at 70 ms each; cell k's hand points k × 45° clockwise from
// 12 o'clock, from the centre 36 px out. Placed top-left at the fractions (0.1, 0.1).
constexpr float kCellSeconds = 0.07f;
constexpr int kCells = 8;
constexpr float kDialLeft = 0.1f * kWidth, kDialTop = 0.1f * kHeight;
constexpr float kDialCentre = 48 * kScale;
constexpr float kProbeAlongHand = 10;

// The theme's colours.
const testsupport::Rgba kDialColour{230, 160, 40, 255};
const testsupport::Rgba kHandColour{255, 255, 255, 255};
const testsupport::Rgba kSun{250, 210, 60, 255};
const testsupport::Rgba kFirstStar{220, 60, 60, 255};
const testsupport::Rgba kShowButton{60, 200, 90, 255};
const testsupport::Rgba kGotoButton{240, 240, 240, 255};
const testsupport::Rgba kButton{180, 80, 200, 255};
const testsupport::Rgba kTop{20, 30, 80, 255};
const testsupport::Rgba kBottom{20, 120, 120, 255};
const testsupport::Rgba kMiddle{20, 75, 100, 255};

// Where a part of the composite sky shows: its record's (x, y) and size from the composite's
// top-left at the fractions (0.5, 0.1), all at half.
struct Spot {
    float x, y;
};
Spot skyPartCentre(float x, float y, float size) {
    return {0.5f * kWidth + (x + size / 2) * kScale, 0.1f * kHeight + (y + size / 2) * kScale};
}

class DefaultThemeRenderTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override { useScreen(kWidth, kHeight); }

    void expectColour(const std::vector<uint8_t>& rgba, Spot spot, const testsupport::Rgba& colour,
                      const char* what) {
        const int x = static_cast<int>(std::lround(spot.x)), y = static_cast<int>(std::lround(spot.y));
        const testsupport::Rgba actual = testsupport::pixelAt(rgba, kWidth, x, y);
        EXPECT_TRUE(testsupport::near(actual, colour))
            << what << " at " << x << "," << y << ": " << actual[0] << " " << actual[1] << " " << actual[2];
    }
};

TEST_F(DefaultThemeRenderTest, FramesZeroFifteenAndFortyFive) {
    const std::string root = testsupport::fixturePath("scene/default");
    ASSERT_NE(runTheme(root), nullptr);
    eng::Director* director = eng::Director::getInstance();

    const int checked[] = {0, 15, 45};
    int frame = 0;
    for (int target : checked) {
        for (; frame <= target; ++frame)
            director->stepFrame(frame == 0 ? 0.0f : static_cast<float>(1 / kFps));
        SCOPED_TRACE("frame " + std::to_string(target));
        eng::Renderer::getInstance().flush();
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(view_->readPixels(rgba));
        char name[64];
        std::snprintf(name, sizeof name, "scene_default_frame%02d.png", target);
        EXPECT_TRUE(testsupport::matchesReference(rgba, kWidth, kHeight, name));

        // The 54 × 96 gradient is fitted ×10: rows from night blue to teal.
        expectColour(rgba, {270, 2}, kTop, "background top");
        expectColour(rgba, {500, 480}, kMiddle, "background middle");
        expectColour(rgba, {500, 957}, kBottom, "background bottom");

        // The dial shows cell (t / 70 ms) mod 8; its hand is white, the far side amber.
        const double t = target / kFps;
        const int cell = static_cast<int>(std::floor(t / kCellSeconds + 1e-6)) % kCells;
        const double angle = cell * 45.0 * 3.14159265358979 / 180.0;
        const float cx = kDialLeft + kDialCentre, cy = kDialTop + kDialCentre;
        const float ux = static_cast<float>(std::sin(angle)), uy = static_cast<float>(-std::cos(angle));
        expectColour(rgba, {cx + kProbeAlongHand * ux, cy + kProbeAlongHand * uy}, kHandColour, "dial hand");
        expectColour(rgba, {cx - kProbeAlongHand * ux, cy - kProbeAlongHand * uy}, kDialColour, "dial face");

        // The composite: the sun shows, the moon (same place) is hidden, the star shows its
        // first cell, the mission buttons sit in a row.
        expectColour(rgba, skyPartCentre(24, 24, 96), kSun, "sun");
        expectColour(rgba, skyPartCentre(144, 40, 64), kFirstStar, "star");
        expectColour(rgba, skyPartCentre(16, 160, 64), kShowButton, "SHOW button");
        expectColour(rgba, skyPartCentre(280, 160, 64), kGotoButton, "GOTO button");
        // The clickable button, 160 × 80, top-left at the fractions (0.1, 0.3).
        expectColour(rgba, {0.1f * kWidth + 80 * kScale, 0.3f * kHeight + 40 * kScale}, kButton, "button");
    }
}

}  // namespace
