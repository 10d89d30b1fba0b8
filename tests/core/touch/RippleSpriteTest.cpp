// The ripple surface: the grid it builds, one ripple stepped against values worked out here
// from the wave's own formulas, the mirrored children at the window edges, and ripples at the
// corners and edges of degenerate pictures never leaving the texture.
#include "core/touch/CZaviRippleSprite.h"
#include "engine/Director.h"
#include "engine/render/Texture2D.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 40, kRows = 30, kStrip = 2 * (kColumns + 1), kVertices = kStrip * kRows;
// The fixture picture's size in points.
constexpr float kSide = 64;

class RippleSprite : public testsupport::SceneFixture {
  protected:
    // A 320 × 480 window: touch ripples carry no extra factor in their texture centre.
    void SetUp() override { useScreen(320, 480); }

    static eng::RefPtr<CZaviRippleSprite> surface(const char* picture = "stripes.png") {
        return CZaviRippleSprite::rippleSpriteWithFile(testsupport::fixturePath("effects/ripple/") + picture);
    }
};

// Where vertex i lies on the grid.
struct GridVertex {
    int column, line;
    bool edge;
};
GridVertex gridVertex(int i) {
    const int row = i / kStrip, inStrip = i % kStrip;
    const int column = inStrip / 2, upper = inStrip % 2;
    const bool edge =
        column == 0 || column == kColumns || (row == 0 && !upper) || (row == kRows - 1 && upper);
    return {column, row + upper, edge};
}

TEST_F(RippleSprite, GridOfFortyByThirtyQuads) {
    eng::RefPtr<CZaviRippleSprite> ripple = surface();
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(ripple->getQuadCountX(), kColumns);
    EXPECT_EQ(ripple->getQuadCountY(), kRows);
    EXPECT_EQ(ripple->getVerticesPrStrip(), 82);
    EXPECT_EQ(ripple->getBuffSize(), 2460);
    EXPECT_FLOAT_EQ(ripple->getContentSize().width, 0);
    const float maxS = ripple->getTexture()->getMaxS(), maxT = ripple->getTexture()->getMaxT();
    int edges = 0;
    for (int i = 0; i < kVertices; ++i) {
        const GridVertex g = gridVertex(i);
        const float u = static_cast<float>(g.column) / kColumns, v = static_cast<float>(g.line) / kRows;
        ASSERT_FLOAT_EQ(ripple->getVertice()[i].x, u * kSide) << i;
        ASSERT_FLOAT_EQ(ripple->getVertice()[i].y, v * kSide) << i;
        ASSERT_FLOAT_EQ(ripple->getTextureCoordinate()[i].x, u * maxS) << i;
        ASSERT_FLOAT_EQ(ripple->getTextureCoordinate()[i].y, maxT - v * maxT) << i;
        ASSERT_EQ(ripple->getEdgeVertice()[i], g.edge ? 1 : 0) << i;
        edges += g.edge;
    }
    // Both side columns of every row and the outer lines of the first and last rows.
    EXPECT_EQ(edges, 2 * kRows * 2 + 2 * (kColumns - 1));
}

// One damped touch ripple at (60, 58) of strength 4, aged by the steps of 0.1 s worked out
// here: the front trails the age by one step, so step k applies radius 100 × 0.1 × (k − 2).
// The window's left and bottom edges are 60 and 58 away: no mirrored child within six steps.
std::vector<RipplePoint> expectedAfterSteps(const CZaviRippleSprite& ripple, int steps) {
    const float cx = 60, cy = 58, strength = 4, maxRadius = 400, cycle = 0.4f, lifespan = 4;
    std::vector<RipplePoint> coords(kVertices);
    float age = 0, radius = 0;
    auto& grid = const_cast<CZaviRippleSprite&>(ripple);
    const RipplePoint centre{cx / kSide, 1 - cy / kSide};
    for (int step = 0; step < steps; ++step) {
        for (int i = 0; i < kVertices; ++i) coords[i] = grid.getTextureCoordinate()[i];
        for (int i = 0; i < kVertices && radius > 0; ++i) {
            if (gridVertex(i).edge) continue;
            const RipplePoint p = grid.getVertice()[i];
            const float d = std::hypot(p.x - cx, p.y - cy);
            if (d > radius) continue;
            const double phase = 6.283185307179586 * (radius - d) / maxRadius * lifespan / cycle;
            const float q = 40.0f / (radius - d);
            const float damping = q > 1 ? 1 : q * q;
            const float wave = std::sin(static_cast<float>(phase)) * damping;
            const float a = (1 - d / radius) * wave * (1 - age / lifespan) * 0.1f * strength;
            const float ex = coords[i].x - centre.x, ey = coords[i].y - centre.y;
            const float e = std::hypot(ex, ey);
            coords[i] = {std::clamp(coords[i].x + ex / e * a, 0.0f, 1.0f),
                         std::clamp(coords[i].y + ey / e * a, 0.0f, 1.0f)};
        }
        radius = age * maxRadius / lifespan;
        age += 0.1f;
    }
    return coords;
}

TEST_F(RippleSprite, OneRippleSteppedMatchesTheWaveWorkedOutByHand) {
    eng::RefPtr<CZaviRippleSprite> ripple = surface();
    ASSERT_NE(ripple, nullptr);
    ASSERT_FLOAT_EQ(ripple->getTexture()->getMaxS(), 1);
    ripple->addRipple({60, 58}, RIPPLE_TYPE_DAMPED_WAVE, 4);
    const _rippleData& data = ripple->getRippleList().front();
    EXPECT_FLOAT_EQ(data.centerCoordinate.x, 60 / kSide);
    EXPECT_FLOAT_EQ(data.centerCoordinate.y, 1 - 58 / kSide);
    for (int steps = 1; steps <= 6; ++steps) {
        SCOPED_TRACE("steps " + std::to_string(steps));
        ripple->update(0.1f);
        ASSERT_EQ(ripple->getRippleList().size(), 1u);
        const std::vector<RipplePoint> expected = expectedAfterSteps(*ripple, steps);
        int moved = 0;
        for (int i = 0; i < kVertices; ++i) {
            const RipplePoint actual = ripple->getRippleCoordinate()[i];
            ASSERT_NEAR(actual.x, expected[i].x, 1e-6) << i;
            ASSERT_NEAR(actual.y, expected[i].y, 1e-6) << i;
            const RipplePoint rest = ripple->getTextureCoordinate()[i];
            moved += actual.x != rest.x || actual.y != rest.y;
            if (gridVertex(i).edge) {
                ASSERT_TRUE(actual.x == rest.x && actual.y == rest.y) << i;
            }
        }
        // Nothing moves until the front has a radius (third step); then a growing disc does.
        if (steps < 3)
            EXPECT_EQ(moved, 0);
        else
            EXPECT_GT(moved, 10 * (steps - 2));
        EXPECT_NEAR(ripple->getRippleList().front().runningTime, 0.1f * steps, 1e-5);
        EXPECT_NEAR(ripple->getRippleList().front().currentRadius, 10.0f * (steps - 1), 1e-3);
    }
}

TEST_F(RippleSprite, FrontPassingAnEdgeMakesOneMirroredChildOfDoubleStrength) {
    eng::RefPtr<CZaviRippleSprite> ripple = surface();
    ripple->addRipple({5, 240}, RIPPLE_TYPE_DAMPED_WAVE, 4);
    const auto& list = ripple->getRippleList();
    // Steps of 0.5 s: radius 0, 50, 100, … after each; the edges are measured on the 320 × 480
    // window: left 5, top and bottom 240, right 315.
    ripple->update(0.5f);
    EXPECT_EQ(list.size(), 1u);
    ripple->update(0.5f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.front().childCreated[RIPPLE_CHILD_LEFT]);
    const _rippleData& left = list.back();
    EXPECT_FALSE(left.parent);
    EXPECT_FLOAT_EQ(left.center.x, -5);
    EXPECT_FLOAT_EQ(left.center.y, 240);
    EXPECT_FLOAT_EQ(left.strength, 8);
    EXPECT_FLOAT_EQ(left.centerCoordinate.x, -5 / kSide);
    EXPECT_FLOAT_EQ(left.centerCoordinate.y, 1 - 240 / kSide);
    EXPECT_FLOAT_EQ(left.runningTime, 1);
    EXPECT_FLOAT_EQ(left.currentRadius, 50);

    for (int step = 3; step <= 5; ++step) ripple->update(0.5f);
    EXPECT_EQ(list.size(), 2u);
    // Radius 250: past the top and the bottom, once each; the child makes none of its own.
    ripple->update(0.5f);
    ASSERT_EQ(list.size(), 4u);
    auto it = list.begin();
    const _rippleData& parent = *it++;
    ++it;
    const _rippleData& top = *it++;
    const _rippleData& bottom = *it;
    EXPECT_TRUE(parent.childCreated[RIPPLE_CHILD_TOP] && parent.childCreated[RIPPLE_CHILD_BOTTOM]);
    EXPECT_FALSE(parent.childCreated[RIPPLE_CHILD_RIGHT]);
    EXPECT_FLOAT_EQ(top.center.x, 5);
    EXPECT_FLOAT_EQ(top.center.y, 720);
    EXPECT_FLOAT_EQ(bottom.center.x, 5);
    EXPECT_FLOAT_EQ(bottom.center.y, -240);
    EXPECT_FLOAT_EQ(bottom.strength, 8);
    ripple->update(0.5f);
    EXPECT_EQ(list.size(), 4u);
    // Age 4.0: every ripple goes in the same step, before a right child could be made.
    ripple->update(0.5f);
    EXPECT_TRUE(list.empty());
}

TEST_F(RippleSprite, RippleGoesInTheStepAfterWhichItsAgeReachesTheLifespan) {
    eng::RefPtr<CZaviRippleSprite> ripple = surface();
    ripple->addRipple({32, 32}, RIPPLE_TYPE_WAVE, 1);
    for (int step = 1; step <= 3; ++step) ripple->update(1);
    EXPECT_FALSE(ripple->getRippleList().empty());
    ripple->update(1);
    EXPECT_TRUE(ripple->getRippleList().empty());
    // The last distortion stays; a step without ripples changes nothing.
    const std::vector<RipplePoint> before(ripple->getRippleCoordinate(),
                                          ripple->getRippleCoordinate() + kVertices);
    ripple->update(1);
    for (int i = 0; i < kVertices; ++i) {
        ASSERT_EQ(ripple->getRippleCoordinate()[i].x, before[i].x);
        ASSERT_EQ(ripple->getRippleCoordinate()[i].y, before[i].y);
    }
}

TEST_F(RippleSprite, TouchCentreCarriesTheWindowFactor) {
    useScreen(640, 960);
    eng::RefPtr<CZaviRippleSprite> ripple = surface();
    ripple->addRipple({16, 48}, RIPPLE_TYPE_DAMPED_WAVE, 4);
    const _rippleData& data = ripple->getRippleList().front();
    EXPECT_FLOAT_EQ(data.centerCoordinate.x, 2 * (16 / kSide));
    EXPECT_FLOAT_EQ(data.centerCoordinate.y, 2 * (1 - 48 / kSide));
}

TEST_F(RippleSprite, NewTextureKeepsTheGrid) {
    eng::RefPtr<CZaviRippleSprite> ripple = surface();
    eng::RefPtr<CZaviRippleSprite> other = surface("one.png");
    ASSERT_TRUE(ripple && other);
    ripple->setTexture(other->getTexture());
    EXPECT_EQ(ripple->getTexture(), other->getTexture());
    EXPECT_FLOAT_EQ(ripple->getVertice()[kVertices - 1].x, kSide);
    EXPECT_FLOAT_EQ(ripple->getVertice()[kVertices - 1].y, kSide);
}

TEST_F(RippleSprite, CornersEdgesAndDegeneratePicturesStayInsideTheTexture) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    eng::RefPtr<eng::Texture2D> empty =
        eng::Texture2D::createWithData(pixel, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(0, 0));
    ASSERT_NE(empty, nullptr);
    struct Case {
        const char* picture;
        bool zeroSize;
        int columns, rows;
    };
    for (const Case& c : {Case{"stripes.png", false, 40, 30}, Case{"one.png", false, 40, 30},
                          Case{"stripes.png", true, 40, 30}, Case{"stripes.png", false, 1, 1},
                          Case{"one.png", false, 0, 5}, Case{"stripes.png", false, 3, -2}}) {
        SCOPED_TRACE(std::string(c.picture) + (c.zeroSize ? " zero-size " : " ") + std::to_string(c.columns) +
                     "x" + std::to_string(c.rows));
        eng::RefPtr<CZaviRippleSprite> ripple = surface(c.picture);
        ASSERT_NE(ripple, nullptr);
        if (c.zeroSize) ripple->setTexture(empty.get());
        ripple->setQuadCountX(c.columns);
        ripple->setQuadCountY(c.rows);
        ripple->tesselate();
        const float side = ripple->getTexture()->getContentSize().width;
        const float maxS = ripple->getTexture()->getMaxS(), maxT = ripple->getTexture()->getMaxT();
        for (float x : {0.0f, side, side / 2, -100.0f}) {
            for (float y : {0.0f, side, side / 3, 5000.0f}) {
                for (int type : {0, 1, 2, 7}) ripple->addRipple({x, y}, static_cast<RIPPLE_TYPE>(type), 4);
            }
        }
        for (int step = 0; step < 90; ++step) {
            ripple->update(step == 45 ? 0.0f : 0.05f);
            ripple->visit();
            for (int i = 0; i < ripple->getBuffSize(); ++i) {
                const RipplePoint p = ripple->getRippleCoordinate()[i];
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
                ASSERT_TRUE(p.x >= 0 && p.x <= maxS && p.y >= 0 && p.y <= maxT)
                    << i << ": " << p.x << ", " << p.y;
            }
        }
        // Counts changed behind the grid's back reach no entry beyond the arrays.
        ripple->setBuffSize(ripple->getBuffSize() + 100000);
        ripple->setQuadCountY(1000);
        ripple->addRipple({1, 1}, RIPPLE_TYPE_PULSE, 1);
        ripple->update(0.1f);
        ripple->visit();
        // Without a picture only positions are sent.
        ripple->setTexture(nullptr);
        ripple->visit();
    }
}

}  // namespace
