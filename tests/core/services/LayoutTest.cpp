// Placement and scale helpers on the phone screens themes meet, and on a landscape frame.
#include "core/services/CInfoManager.h"
#include "core/services/Layout.h"
#include "engine/nodes/Node.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// The tolerance is absolute. From 1024 up, neighbouring floats lie about 0.00012 apart, so for a
// top edge at 1920 only the exact value passes.
constexpr float kEps = 1e-4f;

// One screen and what the helpers must give on it. The covering scales (s720, s1080, maxR720x1280)
// are the larger of the width and height ratios: 1080 × 2400 against 720 × 1280 gives max(1.5,
// 1.875) = 1.875.
struct ScreenCase {
    int width, height;
    // The fraction counts y from the top, the result from the bottom: (1 − 0.8) × 1280 = 256.
    eng::Vec2 qmpHalfAndFourFifths;  // qmp(0.5, 0.8)
    float s720, s1080;
    float maxR720x1280;
    // In every row these equal the width ratio alone: 720 × 1280 against 720 × 1600 gives 1,
    // although the height ratio is only 0.8.
    float perfect1440x2560, perfect720x1600;
};

class LayoutTest : public testsupport::SceneFixture {};

TEST_F(LayoutTest, HelpersFollowTheVisibleSize) {
    const ScreenCase cases[] = {
        {720, 1280, {360, 256}, 1.0f, 720 / 1080.0f, 1.0f, 0.5f, 1.0f},
        {1080, 1920, {540, 384}, 1.5f, 1.0f, 1.5f, 0.75f, 1.5f},
        {1440, 2560, {720, 512}, 2.0f, 1440 / 1080.0f, 2.0f, 1.0f, 2.0f},
        // Taller than 16:9: the height ratio wins for covering, the width for fitting.
        {1080, 2400, {540, 480}, 1.875f, 1.25f, 1.875f, 0.75f, 1.5f},
        // A landscape frame is taken as it is: the helpers never rotate.
        {1920, 1080, {960, 216}, 1920 / 720.0f, 1920 / 1080.0f, 1920 / 720.0f, 1920 / 1440.0f, 1920 / 720.0f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useScreen(c.width, c.height);
        const eng::Vec2 p = qmp(0.5f, 0.8f);
        EXPECT_NEAR(p.x, c.qmpHalfAndFourFifths.x, kEps);
        EXPECT_NEAR(p.y, c.qmpHalfAndFourFifths.y, kEps);
        const eng::Vec2 topLeft = qmp(0, 0);
        EXPECT_NEAR(topLeft.x, 0, kEps);
        EXPECT_NEAR(topLeft.y, static_cast<float>(c.height), kEps);
        EXPECT_NEAR(qmpCenter().x, c.width / 2.0f, kEps);
        EXPECT_NEAR(scale720And1280R(), c.s720, kEps);
        EXPECT_NEAR(scale1080And1920R(), c.s1080, kEps);
        EXPECT_NEAR(scaleMaxR(720, 1280), c.maxR720x1280, kEps);
        // A zero in the design size gives 1, not a division by zero; on 1080 × 1920 the other
        // side's ratio would be 1.5.
        EXPECT_FLOAT_EQ(scaleMaxR(0, 1280), 1.0f);
        EXPECT_FLOAT_EQ(scaleMinR(720, 0), 1.0f);
        EXPECT_NEAR(scalePerfect(1440, 2560), c.perfect1440x2560, kEps);
        EXPECT_NEAR(scalePerfect(720, 1600), c.perfect720x1600, kEps);
    }
}

// What counts is content size times scale, and both sides must be below the screen's for the
// top-left place. The rows fit a 1080 × 1920 view: 539 × 959 at 2 is 1078 × 1918 and goes top
// left, while 800 × 1000 at 1.5 is 1200 wide and is centred though its height fits.
TEST_F(LayoutTest, HandleSpriteScalePlacesSmallSpritesTopLeftAndCentresLargeOnes) {
    struct Case {
        float width, height, scale;
        bool topLeft;
    } cases[] = {
        {100, 100, 1, true},   {1080, 100, 1, false},  // not strictly narrower than the screen
        {100, 1920, 1, false}, {800, 1000, 1.5f, false}, {539, 959, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        eng::RefPtr<eng::Node> node = eng::Node::create();
        node->setContentSize(eng::Size{c.width, c.height});
        handleSpriteScale(c.scale, node.get(), 0.2f, 0.3f);
        const eng::Vec2 expected = c.topLeft ? qmp(0.2f, 0.3f) : qmpCenter();
        EXPECT_EQ(node->getAnchorPoint(), c.topLeft ? eng::Vec2(0, 1) : eng::Vec2(0.5f, 0.5f));
        EXPECT_NEAR(node->getPosition().x, expected.x, kEps);
        EXPECT_NEAR(node->getPosition().y, expected.y, kEps);
    }
}

// The delimiters are a set of characters, not one separator string: ",;" cuts at either.
TEST_F(LayoutTest, SplitByCharDropsEmptyPieces) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b,", ",", {"a", "b"}},
        {",moon=SHOW,,sun=HIDE", ",", {"moon=SHOW", "sun=HIDE"}},
        {"GOTO==settings", "=", {"GOTO", "settings"}},
        {"", ",", {}},
        {"100;250,30", ",;", {"100", "250", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::RefPtr<eng::Array> pieces = splitByChar(c.text, c.delimiters);
        // Empty text must give an empty array, not null; a wrong count stops here, before the loop
        // indexes past the end.
        ASSERT_EQ(pieces->count(), c.pieces.size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(static_cast<eng::String*>(pieces->objectAtIndex(i))->getString(), c.pieces[i]);
    }
}

TEST_F(LayoutTest, DesignSizeHolderKeepsOnlyValidSizes) {
    CInfoManager* info = CInfoManager::shareInfoManager();
    info->setScreenSize(-1, 800);
    EXPECT_EQ(info->getScreenWidth(), 480);
    EXPECT_EQ(info->getScreenHeight(), 800);
    info->setScreenSize(1080, 1920);
    EXPECT_EQ(info->getScreenWidth(), 1080);
    EXPECT_FLOAT_EQ(info->getScaleRatio(720, 1280), 1.5f);
    // Releasing drops the stored size, so 1080 × 1920 does not reach later tests. The holder is
    // asked for anew below, as info must not be used after this.
    CInfoManager::release();
    EXPECT_EQ(CInfoManager::shareInfoManager()->getScreenWidth(), 480);
}

}  // namespace
