// The ripple surface: the grid it builds, one ripple stepped against values worked out here
// from the wave's own formulas, the step by grid points against the step vertex by vertex, the
// mirrored children at the window edges, ripples at the corners and edges of degenerate
// pictures never leaving the texture, and the three ways it draws (one batched quad at rest,
// one indexed mesh, strips for a grid changed through a setter) showing the same picture.
#include "core/touch/CZaviRippleSprite.h"
#include "engine/Director.h"
#include "engine/render/ForwardingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SceneFixture.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The same grid handed back through the setter: the surface then steps and draws it vertex by
// vertex, with the formulas as written.
void makeVertexByVertex(CZaviRippleSprite& ripple) {
    ripple.setVertice(
        std::vector<RipplePoint>(ripple.getVertice(), ripple.getVertice() + ripple.getBuffSize()));
}

TEST_F(RippleSprite, GridPointStepMatchesTheStepVertexByVertex) {
    eng::RefPtr<CZaviRippleSprite> byPoint = surface(), byVertex = surface();
    ASSERT_TRUE(byPoint && byVertex);
    makeVertexByVertex(*byVertex);
    // Every wave type, fronts that pass the window edges (children), a centre on a vertex, one
    // off the picture, and strengths of both signs.
    struct Start {
        float x, y;
        int type;
        float strength;
    };
    const Start starts[] = {{32, 32, 2, 4},  {8, 60, 2, 4},   {60, 3, 1, 2.5f},    {0, 0, 0, 4},
                            {40, 20, 7, -3}, {-20, 30, 2, 4}, {31.5f, 12.8f, 1, 8}};
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step < 7) {
            const Start& start = starts[step];
            for (CZaviRippleSprite* r : {byPoint.get(), byVertex.get()})
                r->addRipple({start.x, start.y}, static_cast<RIPPLE_TYPE>(start.type), start.strength);
        }
        byPoint->update(1 / 15.0f);
        byVertex->update(1 / 15.0f);
        ASSERT_EQ(byPoint->getRippleList().size(), byVertex->getRippleList().size());
        auto other = byVertex->getRippleList().begin();
        for (const _rippleData& data : byPoint->getRippleList()) {
            ASSERT_EQ(data.parent, other->parent);
            ASSERT_EQ(data.center.x, other->center.x);
            ASSERT_EQ(data.center.y, other->center.y);
            ASSERT_EQ(data.currentRadius, other->currentRadius);
            ++other;
        }
        int moved = 0;
        for (int i = 0; i < kVertices; ++i) {
            const RipplePoint a = byPoint->getRippleCoordinate()[i], b = byVertex->getRippleCoordinate()[i];
            // The same numbers, not nearly the same: every point within a front, none outside.
            ASSERT_EQ(a.x, b.x) << i;
            ASSERT_EQ(a.y, b.y) << i;
            const RipplePoint rest = byPoint->getTextureCoordinate()[i];
            moved += a.x != rest.x || a.y != rest.y;
        }
        if (step >= 3) {
            EXPECT_GT(moved, 0);
        }
    }
}

// What the renderer sent as quads and what it sent as meshes, seen on their way to the device.
struct Batches final : eng::ForwardingRenderBackend {
    Batches() : ForwardingRenderBackend(eng::Renderer::getInstance().backend()) {}
    int quads = 0, direct = 0;
    eng::Texture2D* texture = nullptr;
    eng::V3F_C4B_T2F_Quad last{};
    void drawQuads(const eng::QuadDraw& draw) override {
        ForwardingRenderBackend::drawQuads(draw);
        quads += static_cast<int>(draw.count);
        texture = draw.texture;
        if (draw.count) last = draw.quads[draw.count - 1];
    }
    void drawMesh(const eng::MeshDraw& draw) override {
        ForwardingRenderBackend::drawMesh(draw);
        // The device's draw calls: one for an indexed mesh, one per run of strips.
        direct += draw.indices ? 1 : static_cast<int>(draw.runs);
    }
    void reset() {
        quads = direct = 0;
        texture = nullptr;
    }
};

class RippleDraw : public RippleSprite {
  protected:
    static constexpr int kWindowWidth = 320, kWindowHeight = 480;

    void SetUp() override {
        RippleSprite::SetUp();
        eng::Renderer::getInstance().setBackend(&batches_);
    }
    void TearDown() override {
        eng::Renderer::getInstance().setBackend(&batches_.next());
        RippleSprite::TearDown();
    }

    // One frame of the surface alone; its picture sits in the window's bottom-left corner.
    std::vector<uint8_t> frame(CZaviRippleSprite& ripple) {
        eng::Renderer& renderer = eng::Renderer::getInstance();
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.resetDrawCallCount();
        batches_.reset();
        ripple.visit();
        renderer.flush();
        draws_ = renderer.drawCallCount();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view_->readPixels(rgba));
        return rgba;
    }

    // Pixels of the picture's corner that differ beyond the tolerance.
    static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (int y = kWindowHeight - static_cast<int>(kSide); y < kWindowHeight; ++y)
            for (int x = 0; x < static_cast<int>(kSide); ++x)
                count += !testsupport::near(testsupport::pixelAt(a, kWindowWidth, x, y),
                                            testsupport::pixelAt(b, kWindowWidth, x, y));
        return count;
    }

    Batches batches_;
    unsigned int draws_ = 0;
};

TEST_F(RippleDraw, AtRestOneBatchedQuadWithRipplesOneMeshTheSamePicture) {
    eng::RefPtr<CZaviRippleSprite> indexed = surface(), strips = surface();
    ASSERT_TRUE(indexed && strips);
    makeVertexByVertex(*strips);

    // At rest: one quad over the picture, batched by the renderer like a sprite's.
    const std::vector<uint8_t> rest = frame(*indexed);
    EXPECT_EQ(draws_, 1u);
    EXPECT_EQ(batches_.quads, 1);
    EXPECT_EQ(batches_.texture, indexed->getTexture());
    EXPECT_FLOAT_EQ(batches_.last.tr.x, kSide);
    EXPECT_FLOAT_EQ(batches_.last.tr.y, kSide);
    EXPECT_FLOAT_EQ(batches_.last.bl.v, indexed->getTexture()->getMaxT());
    // The stripes are 4 pixels wide, white from the left edge; rows count from the top.
    for (int x : {1, 6, 9, 62}) {
        const testsupport::Rgba expected =
            (x / 4) % 2 ? testsupport::Rgba{0, 0, 0, 255} : testsupport::Rgba{255, 255, 255, 255};
        for (int y : {kWindowHeight - 2, kWindowHeight - 33, kWindowHeight - 63})
            EXPECT_TRUE(testsupport::near(testsupport::pixelAt(rest, kWindowWidth, x, y), expected))
                << x << "," << y;
    }
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(rest, kWindowWidth, 100, 200), {0, 0, 0, 255}));

    // A ripple whose front has no radius yet moves nothing: the mesh shows the rest picture,
    // in one indexed draw or strip by strip.
    for (CZaviRippleSprite* r : {indexed.get(), strips.get()}) {
        r->addRipple({32, 32}, RIPPLE_TYPE_DAMPED_WAVE, 4);
        r->update(0.1f);
    }
    for (CZaviRippleSprite* r : {indexed.get(), strips.get()}) {
        EXPECT_EQ(differing(frame(*r), rest), 0);
        EXPECT_EQ(draws_, 1u);
        EXPECT_EQ(batches_.quads, 0);
        // The device gets one draw call for the whole mesh, one per strip.
        EXPECT_EQ(batches_.direct, r == indexed.get() ? 1 : kRows);
    }

    // Live fronts distort the picture, alike both ways.
    for (int step = 0; step < 5; ++step) {
        indexed->update(0.1f);
        strips->update(0.1f);
    }
    const std::vector<uint8_t> rippled = frame(*indexed);
    EXPECT_GT(differing(rippled, rest), 100);
    EXPECT_EQ(differing(frame(*strips), rippled), 0);

    // A lost context: the mesh makes new buffers and draws the same.
    ASSERT_TRUE(view_->recreateContext());
    eng::Renderer::getInstance().backend().forgetState();
    eng::ShaderCache::getInstance().reloadDefaultShaders();
    eng::TextureCache::getInstance().reloadAllTextures();
    eng::Director::getInstance()->setGLDefaultValues();
    EXPECT_EQ(differing(frame(*indexed), rippled), 0);

    // Once the ripple has gone, the quad again.
    for (int step = 0; step < 40; ++step) indexed->update(0.1f);
    ASSERT_TRUE(indexed->getRippleList().empty());
    EXPECT_EQ(differing(frame(*indexed), rest), 0);
    EXPECT_EQ(batches_.quads, 1);
}

}  // namespace
