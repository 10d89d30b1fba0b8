// The lock type 0 screen at 07:05 on a Monday, drawn over a plain colour, against a reference
// picture, with probes placed from the layout: the digit cells of the clock atlas (81 × 131,
// scaled 0.8 × s), the date band, the handle and the right target.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/RequiredFonts.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540, kHeight = 960;
// scale720And1280R: the larger of 540 / 720 and 960 / 1280.
constexpr float kS = 0.75f;
constexpr float kClockScale = 0.8f * kS;
constexpr float kCellWidth = 81 * kClockScale, kCellHeight = 131 * kClockScale;
// The clock's origin (the atlas's bottom-left corner) at the fractions (0.3, 0.3) from the top-left.
constexpr float kClockLeft = 0.3f * kWidth, kClockBottom = 0.3f * kHeight;
// The drawn digits fill the middle 72 % of a cell's height.
constexpr float kInkTop = (1 - 0.72f) / 2 * kCellHeight;
constexpr float kHandleScale = 1.6f * kS, kTargetScale = 1.1f * kS;
constexpr float kRowY = 0.8f * kHeight;

const testsupport::Rgba kBackground{20, 30, 60, 255};
const testsupport::Rgba kWhite{255, 255, 255, 255};
// The band: black at 125 / 255 over the background.
const testsupport::Rgba kBand{10, 15, 31, 255};

class SlideUnlockRenderTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override { useScreen(kWidth, kHeight); }
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        SceneFixture::TearDown();
    }

    void expectColour(const std::vector<uint8_t>& rgba, float x, float y, const testsupport::Rgba& colour,
                      const char* what) {
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        const testsupport::Rgba actual = testsupport::pixelAt(rgba, kWidth, px, py);
        EXPECT_TRUE(testsupport::near(actual, colour, 24))
            << what << " at " << px << "," << py << ": " << actual[0] << " " << actual[1] << " " << actual[2];
    }
};

TEST_F(SlideUnlockRenderTest, LockTypeZeroAtSevenOFiveOnAMonday) {
    ASSERT_TRUE(testsupport::requiredFontsPresent());
    int64_t moment = 0;
    std::string why;
    ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-12-21T07:05:00", moment, why));
    eng::TimeOfDay::setFixed(moment);

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B{20, 30, 60, 255}));
    COrinSence* layer = COrinSence::create();
    layer->addQuelmUnlockLayer();
    scene->addChild(layer);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->stepFrame(0);
    director->stepFrame(1.0f / 30);
    eng::Renderer::getInstance().flush();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(view_->readPixels(rgba));
    EXPECT_TRUE(testsupport::matchesReference(rgba, kWidth, kHeight, "slide_unlock_0705_monday.png"));

    // "07:05": cell i of the atlas from kClockLeft + i × kCellWidth, rows up from kClockBottom.
    auto cellX = [](float i, float fraction) { return kClockLeft + (i + fraction) * kCellWidth; };
    const float cellTop = kClockBottom - kCellHeight;
    const float middle = kClockBottom - kCellHeight / 2;
    expectColour(rgba, cellX(0, 0.5f), middle, kBackground, "the hole of the 0");
    expectColour(rgba, cellX(3, 0.5f), middle, kBackground, "the hole of the second 0");
    expectColour(rgba, cellX(1, 0.5f), cellTop + kInkTop + 3, kWhite, "the bar of the 7");
    expectColour(rgba, cellX(2, 0.5f), middle, kBackground, "between the dots of the colon");
    expectColour(rgba, cellX(4, 0.5f), cellTop + kInkTop + 3, kWhite, "the bar of the 5");
    expectColour(rgba, cellX(5, 0.5f), middle, kBackground, "right of the last cell");
    expectColour(rgba, kClockLeft - 4, middle, kBackground, "left of the clock");

    // The band along the top, 50 high, to the right of where its text begins.
    expectColour(rgba, kWidth - 10, 45, kBand, "date band");
    expectColour(rgba, kWidth - 10, 55, kBackground, "below the band");

    // The handle's picture (84 × 84, white dot of radius 5.5 in its centre) at (0.5, 0.8).
    expectColour(rgba, 0.5f * kWidth, kRowY, kWhite, "handle centre");
    expectColour(rgba, 0.5f * kWidth + 30 * kHandleScale, kRowY, kWhite, "handle ring");
    // The padlock (80 × 80, body centred 10 below the middle) at (0.85, 0.8).
    expectColour(rgba, 0.85f * kWidth + 10 * kTargetScale, kRowY + 10 * kTargetScale, kWhite, "padlock body");
}

}  // namespace
