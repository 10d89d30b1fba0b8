// Lock types 2 and 3 drawn on a 540 × 960 screen (half the design size, so every layout number
// shows at half) over a plain night-blue theme, idle, in the middle of an entry and (pattern)
// after a wrong attempt, against reference pictures of the screen below the clock, with probes
// at the dot and key places of the layout tables: normal, lit and error dots, the white lines
// and rubber band, the red lines, normal and pressed keys, the code indicator.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/core/unlock/FakeHost.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace unlocktest {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kScale = 0.5f;
const testsupport::Rgba kNight{24, 32, 64, 255};

// The pictures' colours (white dots and keys, accent-blue lit dots) over the night blue.
testsupport::Rgba over(const testsupport::Rgba& colour, float alpha) {
    testsupport::Rgba out{};
    for (int k = 0; k < 3; ++k)
        out[static_cast<std::size_t>(k)] = static_cast<int>(std::lround(
            colour[static_cast<std::size_t>(k)] * alpha + kNight[static_cast<std::size_t>(k)] * (1 - alpha)));
    out[3] = 255;
    return out;
}
const testsupport::Rgba kWhite{255, 255, 255, 255};
// The references hold the screen below the clock layer (another subsystem's widgets): the
// controls of both lock types lie below this row.
constexpr int kCompareTop = 300;

testing::AssertionResult matchesBelowClock(const std::vector<uint8_t>& rgba, const std::string& reference) {
    const std::vector<uint8_t> below(rgba.begin() + static_cast<std::ptrdiff_t>(kCompareTop) * kWidth * 4,
                                     rgba.end());
    return testsupport::matchesReference(below, kWidth, kHeight - kCompareTop, reference);
}

class UnlockRenderTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        useScreen(kWidth, kHeight);
        host_ = std::make_unique<FakeHost>();
        int64_t seconds = 0;
        std::string why;
        ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-12-21T07:05:00", seconds, why)) << why;
        eng::TimeOfDay::setFixed(seconds);
    }
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        SceneFixture::TearDown();
        host_.reset();
    }

    void run(int lockType) {
        const std::string root = testsupport::fixturePath("unlock/theme");
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeLockScreen, lockType);
        ASSERT_NE(layer, nullptr);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
        eng::Director::getInstance()->stepFrame(0);
    }
    void frame(std::vector<uint8_t>& rgba) {
        eng::Director::getInstance()->stepFrame(1.0f / 30);
        eng::Renderer::getInstance().flush();
        ASSERT_TRUE(view_->readPixels(rgba));
    }

    // Screen points (GL, y up) of a layer placed at qmp(fx, fy) with the half scale.
    static eng::Vec2 at(float fx, float fy, float x, float y) {
        const eng::Vec2 origin = qmp(fx, fy);
        return {origin.x + x * kScale, origin.y + y * kScale};
    }
    // The pattern dot of a code (reading order from the top-left), centre.
    static eng::Vec2 dot(int code) {
        const int i = (2 - code / 3) * 3 + code % 3;
        return at(0.2f, 0.9f, static_cast<float>(i % 3) * 253 + 71.5f,
                  static_cast<float>(i / 3) * 253 + 71.5f);
    }
    static eng::Vec2 key(int digit) {
        if (digit == 0) return at(0.2f, 0.8f, 233 + 100, -243.2f + 100);
        const int i = digit - 1;
        return at(0.2f, 0.8f, static_cast<float>(i % 3) * 233 + 100,
                  static_cast<float>(2 - i / 3) * 233 + 100);
    }

    static eng::Vec2 view(const eng::Vec2& gl) { return {gl.x, kHeight - gl.y}; }
    static void down(const eng::Vec2& gl) {
        eng::Director::getInstance()->getTouchDispatcher()->touchesBegan(0, view(gl));
    }
    static void move(const eng::Vec2& gl) {
        eng::Director::getInstance()->getTouchDispatcher()->touchesMoved({0}, {view(gl)});
    }
    static void up(const eng::Vec2& gl) {
        eng::Director::getInstance()->getTouchDispatcher()->touchesEnded(0, view(gl));
    }

    void expectColour(const std::vector<uint8_t>& rgba, const eng::Vec2& gl, const testsupport::Rgba& colour,
                      const std::string& what, int tolerance = testsupport::kChannelTolerance) {
        const int x = static_cast<int>(std::floor(gl.x)), y = static_cast<int>(std::floor(kHeight - gl.y));
        const testsupport::Rgba actual = testsupport::pixelAt(rgba, kWidth, x, y);
        EXPECT_TRUE(testsupport::near(actual, colour, tolerance))
            << what << " at " << x << "," << y << ": " << actual[0] << " " << actual[1] << " " << actual[2]
            << " expected " << colour[0] << " " << colour[1] << " " << colour[2];
    }

    std::unique_ptr<FakeHost> host_;
};

TEST_F(UnlockRenderTest, PatternIdleAndMidEntry) {
    host_->setBoolean("isNumberExists", true);
    run(2);
    std::vector<uint8_t> rgba;
    frame(rgba);
    EXPECT_TRUE(matchesBelowClock(rgba, "unlock_pattern_idle.png"));
    // A dot's centre: the normal picture's white spot (radius 9 at 0.75); between dots the night.
    for (int code = 0; code < 9; ++code)
        expectColour(rgba, dot(code), over(kWhite, 0.75f), "dot " + std::to_string(code), 12);
    expectColour(rgba, (dot(0) + dot(1)) * 0.5f, kNight, "between dots");

    // Drawing 0 → 1 → 4, the finger half way to 8.
    down(dot(0));
    move(dot(1));
    move(dot(4));
    const eng::Vec2 finger = (dot(4) + dot(8)) * 0.5f;
    move(finger);
    frame(rgba);
    EXPECT_TRUE(matchesBelowClock(rgba, "unlock_pattern_drawing.png"));
    // The lines are white over everything; a lit dot shows its accent blue beside the line.
    expectColour(rgba, (dot(0) + dot(1)) * 0.5f, kWhite, "segment 0-1", 12);
    expectColour(rgba, (dot(1) + dot(4)) * 0.5f, kWhite, "segment 1-4", 12);
    expectColour(rgba, (dot(4) + finger) * 0.5f, kWhite, "rubber band", 12);
    expectColour(rgba, dot(0) + eng::Vec2(-44 * kScale, 0), {96, 204, 255, 255}, "lit ring of dot 0", 40);
    expectColour(rgba, dot(8), over(kWhite, 0.75f), "dot 8 not entered", 12);
    expectColour(rgba, dot(2), over(kWhite, 0.75f), "dot 2 not entered", 12);

    // Released: the host has no pattern, so the attempt is wrong. The segments stay in red
    // (200, 0, 0) over what lies beneath at 1 − 10/255, the band is gone, the entered dots show
    // the error picture.
    up(finger);
    frame(rgba);
    EXPECT_TRUE(matchesBelowClock(rgba, "unlock_pattern_wrong.png"));
    const float keep = 1 - 10.0f / 255;
    const testsupport::Rgba red{static_cast<int>(std::lround(200 + kNight[0] * keep)),
                                static_cast<int>(std::lround(kNight[1] * keep)),
                                static_cast<int>(std::lround(kNight[2] * keep)), 255};
    expectColour(rgba, (dot(0) + dot(1)) * 0.5f, red, "red segment 0-1");
    expectColour(rgba, (dot(1) + dot(4)) * 0.5f, red, "red segment 1-4");
    expectColour(rgba, (dot(4) + finger) * 0.5f, kNight, "no rubber band");
    expectColour(rgba, dot(0) + eng::Vec2(-44 * kScale, 0), {255, 96, 96, 255}, "error ring of dot 0", 40);
}

TEST_F(UnlockRenderTest, PinIdleAndMidEntry) {
    run(3);
    std::vector<uint8_t> rgba;
    frame(rgba);
    EXPECT_TRUE(matchesBelowClock(rgba, "unlock_pin_idle.png"));
    // Beside the digit, inside a key's circle: white at 0.08 over the night.
    for (int digit = 0; digit <= 9; ++digit)
        expectColour(rgba, key(digit) + eng::Vec2(-70 * kScale, 0), over(kWhite, 0.08f),
                     "key " + std::to_string(digit));
    // The indicator's four hollow circles (300 × 60 centred at (322, 805)): night at their centres.
    for (int k = 0; k < 4; ++k)
        expectColour(rgba, at(0.2f, 0.8f, 322 - 150 + 37.5f + 75 * static_cast<float>(k), 805), kNight,
                     "empty indicator " + std::to_string(k));

    // Two digits entered, the third key held down.
    for (int digit : {4, 7}) {
        down(key(digit));
        up(key(digit));
    }
    down(key(9));
    frame(rgba);
    EXPECT_TRUE(matchesBelowClock(rgba, "unlock_pin_pressed.png"));
    expectColour(rgba, key(9) + eng::Vec2(-70 * kScale, 0), over(kWhite, 0.88f), "pressed key 9", 12);
    expectColour(rgba, key(4) + eng::Vec2(-70 * kScale, 0), over(kWhite, 0.08f), "released key 4");
    // Three of four indicator circles filled while key 9 is down.
    for (int k = 0; k < 4; ++k)
        expectColour(rgba, at(0.2f, 0.8f, 322 - 150 + 37.5f + 75 * static_cast<float>(k), 805),
                     k < 3 ? over(kWhite, 0.95f) : kNight, "indicator " + std::to_string(k), 12);
    up(key(9));
}

}  // namespace
}  // namespace unlocktest
