// Frame animations: per-frame delays, loops, the original frame coming back, the reverse, and
// an endless repeat.
#include "ActionFixture.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLTestContext.h"

#include <vector>

namespace {

using namespace eng;

// Four cells of 8 by 8 pixels in one row make a texture 32 pixels wide and 8 high.
constexpr int kCells = 4;
constexpr int kCell = 8;
// Milliseconds of each grid cell, as sprite descriptions give them.
constexpr float kDelays[kCells] = {100, 250, 100, 50};

class AnimateTest : public actiontest::ActionFixture {
  protected:
    void SetUp() override {
        // The GL context has to exist before the texture below is created.
        ASSERT_NE(testsupport::ensureHeadlessGL(16, 16), nullptr) << "headless EGL is not available";
        ActionFixture::SetUp();
        // Four bytes per pixel, all 255. The cells may look alike, since the tests ask which frame
        // is displayed and not what is drawn.
        std::vector<uint8_t> pixels(std::size_t(kCells) * kCell * kCell * 4, 255);
        texture_ = Texture2D::createWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, kCells * kCell,
                                             kCell, Size(kCells * kCell, kCell));
        ASSERT_NE(texture_.get(), nullptr);
        for (int k = 0; k < kCells; ++k)
            frames_.emplace_back(Animation::gridSpriteFrame(texture_.get(), Size(kCell, kCell), kCells, k));
        // A rectangle of 2 by 2 matches none of the 8 by 8 cells, so the original frame cannot be
        // mistaken for one of them.
        original_ = SpriteFrame::createWithTexture(texture_.get(), Rect(0, 0, 2, 2));
        sprite_ = Sprite::createWithSpriteFrame(original_.get());
        sprite_->onEnter();
    }
    void TearDown() override {
        // The sprite leaves the stage and drops its actions before the base class resets the
        // director.
        sprite_->onExit();
        sprite_->cleanup();
        ActionFixture::TearDown();
    }

    // The unit of 0.001 s turns the delays into milliseconds: 100, 250, 100 and 50 units make one
    // round of 0.5 s.
    Animation* animation(unsigned int loops, bool restore) {
        std::vector<AnimationFrame*> frames;
        for (int k = 0; k < kCells; ++k)
            frames.push_back(AnimationFrame::create(frames_[k].get(), kDelays[k]));
        Animation* a = Animation::create(frames, 0.001f, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    // Gives the index of the cell on display, -1 for the original frame and -2 for neither, so a
    // failed check prints what was there instead.
    int shown() const {
        for (int k = 0; k < kCells; ++k)
            if (sprite_->isFrameDisplayed(frames_[k].get())) return k;
        return sprite_->isFrameDisplayed(original_.get()) ? -1 : -2;
    }

    RefPtr<Texture2D> texture_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<SpriteFrame> original_;
    RefPtr<Sprite> sprite_;
};

struct Case {
    const char* name;
    unsigned int loops;
    bool restore;
    bool reversed;
    // (time in seconds after which to look, frame expected: -1 the original frame)
    std::vector<std::pair<float, int>> shows;
};

// GoogleTest finds this function by its name and prints the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Forwards the cells start at 0, 0.1, 0.35 and 0.45 s, and a look right on a border expects the
// cell that begins there. Without restoring, the last cell stays after the end. In a second loop
// 0.55 s is 0.05 s into the round, hence cell 0. Reversed, the cells start at 0, 0.05, 0.15 and
// 0.4 s.
const Case kCases[] = {
    {"PerFrameDelays",
     1,
     false,
     false,
     {{0.05f, 0}, {0.1f, 1}, {0.3f, 1}, {0.35f, 2}, {0.45f, 3}, {0.5f, 3}, {0.6f, 3}}},
    {"RestoresTheOriginalFrame", 1, true, false, {{0.05f, 0}, {0.45f, 3}, {0.5f, -1}}},
    {"Loops", 2, false, false, {{0.45f, 3}, {0.55f, 0}, {0.65f, 1}, {0.95f, 3}, {1.0f, 3}}},
    // Backwards with the same per-frame times: 50, 100, 250, 100 ms.
    {"Reversed", 1, true, true, {{0.025f, 3}, {0.1f, 2}, {0.2f, 1}, {0.4f, 0}, {0.45f, 0}, {0.5f, -1}}},
};

// The fixture is a test class already, so the parameter comes in through WithParamInterface rather
// than TestWithParam.
class AnimateCases : public AnimateTest, public testing::WithParamInterface<Case> {};

TEST_P(AnimateCases, ShowsEachFrameForItsTime) {
    const Case& c = GetParam();
    Animate* animate = Animate::create(animation(c.loops, c.restore));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.5f * c.loops);
    sprite_->runAction(c.reversed ? animate->reverse() : animate);
    float now = 0;
    for (const auto& [time, frame] : c.shows) {
        // The times in a case count from the start of the action, so each step covers just the
        // difference from the last look.
        step(time - now);
        now = time;
        EXPECT_EQ(shown(), frame) << "at " << time << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, AnimateCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // These become part of the test names, so a case name must be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(AnimateTest, RepeatedForeverCyclesWithoutDrift) {
    sprite_->runAction(RepeatForever::create(Animate::create(animation(1, false))));
    // 1/30 s frames for 100 s: each round of 0.5 s still starts on frame 0 on time.
    step(1.0f / 30, 3000);
    // 100 s is exactly 200 rounds. Time lost at the turn of each round would leave the sprite on
    // an earlier cell, such as 3.
    EXPECT_EQ(shown(), 0);
    // Cell 1 covers 0.1 to 0.35 s of a round, so 0.15 s leaves some room on both sides for
    // rounding.
    step(0.15f);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(sprite_->numberOfRunningActions(), 1u);
}

// Both a missing animation and one without frames give a null action.
TEST_F(AnimateTest, NothingToAnimateIsRefused) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

TEST_F(AnimateTest, NodesThatAreNotSpritesAreLeftAlone) {
    // The fixture's plain node has no frame to change. The action must still run its 0.5 s and end
    // like any other.
    node_->runAction(Animate::create(animation(1, true)));
    step(0.6f);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

}  // namespace
