// Grid effects drawn half-way on a four-colour picture that fills the window, compared with
// reference pictures and probed where the effect's numbers say what must show; their end
// states, held with nothing in view; and the picture drawn through the normal path once the
// grid is off again.
#include "engine/Director.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOutBLTiles.h"
#include "engine/actions/FadeOutDownTiles.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/FadeOutUpTiles.h"
#include "engine/actions/PageTurn3D.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SplitCols.h"
#include "engine/actions/SplitRows.h"
#include "engine/actions/StopGrid.h"
#include "engine/actions/TiledGrid3DAction.h"
#include "engine/actions/TurnOffTiles.h"
#include "engine/actions/Waves3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace eng;
using testsupport::Rgba;

constexpr int kSize = 96;
constexpr int kHalf = kSize / 2;
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

// The picture's colour at a point of the window (y up): red bottom-left, green bottom-right,
// blue top-left, white top-right.
Rgba pictureAt(int x, int yUp) {
    if (x < 0 || yUp < 0 || x >= kSize || yUp >= kSize) return kBlack;
    if (yUp < kHalf) return x < kHalf ? kRed : kGreen;
    return x < kHalf ? kBlue : kWhite;
}

struct Probe {
    int x, yUp;
    Rgba color;
};

struct Case {
    const char* name;
    std::function<ActionInterval*()> make;
    std::vector<Probe> probes;
    // The effect's end shows the whole picture again (waves settle); else nothing is left.
    bool endsWhole = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    // 4 × 4 tiles of 24 points; at half-way the bottom-left tile is gone, the top-right one
    // whole and tile (1, 1) a third of its size around its centre (36, 36).
    {"fade_out_tr_tiles",
     [] {
         return FadeOutTRTiles::create(1, {4, 4});
     },
     {{12, 12, kBlack}, {84, 84, kWhite}, {36, 36, kRed}, {27, 27, kBlack}, {60, 12, kGreen}}},
    {"fade_out_bl_tiles",
     [] {
         return FadeOutBLTiles::create(1, {4, 4});
     },
     {{84, 84, kBlack}, {12, 12, kRed}, {60, 60, kWhite}, {69, 69, kBlack}}},
    // Rows: the bottom row gone, row 1 a third of its height, the top row whole.
    {"fade_out_up_tiles",
     [] {
         return FadeOutUpTiles::create(1, {4, 4});
     },
     {{12, 12, kBlack}, {84, 84, kWhite}, {12, 36, kRed}, {12, 27, kBlack}, {84, 36, kGreen}}},
    {"fade_out_down_tiles",
     [] {
         return FadeOutDownTiles::create(1, {4, 4});
     },
     {{84, 84, kBlack}, {12, 12, kRed}, {12, 60, kBlue}, {12, 69, kBlack}}},
    // Rows slide by half the window: row 0 to the right, row 1 to the left.
    {"split_rows",
     [] { return SplitRows::create(1, 4); },
     {{12, 12, kBlack}, {60, 12, kRed}, {84, 12, kRed}, {12, 36, kGreen}, {60, 36, kBlack}}},
    // Columns slide by half the window: column 0 up, column 1 down.
    {"split_cols",
     [] { return SplitCols::create(1, 4); },
     {{12, 12, kBlack}, {12, 60, kRed}, {36, 36, kBlue}, {36, 60, kBlack}}},
    // The corner has rolled over: the window's bottom-right corner is bare, the far corner flat.
    {"page_turn_3d",
     [] {
         return PageTurn3D::create(1, {16, 16});
     },
     {{93, 2, kBlack}, {90, 10, kBlack}}},
    // One wave: half-way its trough pushes the top-right part away from the viewer (the phase
    // grows along x + y), so the picture shrinks there and the corner is bare; the
    // bottom-left corner stays on the screen plane.
    {"waves_3d",
     [] {
         return Waves3D::create(1, {16, 16}, 1, 30);
     },
     {{94, 94, kBlack}, {2, 2, kRed}, {20, 76, kBlue}, {76, 20, kGreen}, {70, 70, kWhite}},
     true},
};

class GridRender : public testing::Test {
  protected:
    AutoreleasePool pool_;
    Director* director_ = Director::getInstance();
    GLView* view_ = nullptr;
    RefPtr<Sprite> sprite_;

    void SetUp() override {
        view_ = testsupport::ensureHeadlessGL(kSize, kSize);
        ASSERT_NE(view_, nullptr) << "headless EGL is not available";
        director_->reset();
        director_->setOpenGLView(view_);
        std::vector<uint8_t> pixels(std::size_t(kSize) * kSize * 4);
        // Texture rows start at the top of the picture.
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x) {
                const Rgba c = pictureAt(x, kSize - 1 - row);
                for (int k = 0; k < 4; ++k) pixels[(std::size_t(row) * kSize + x) * 4 + k] = uint8_t(c[k]);
            }
        Texture2D* texture = Texture2D::createWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, kSize,
                                                       kSize, Size(kSize, kSize));
        ASSERT_NE(texture, nullptr);
        texture->keepPixels(pixels);
        texture->setAliasTexParameters();
        sprite_ = Sprite::createWithTexture(texture);
        sprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite_->setPosition(kHalf, kHalf);
        Scene* scene = Scene::create();
        scene->addChild(sprite_.get());
        director_->runWithScene(scene);
        director_->stepFrame(0);  // the scene starts
    }
    void TearDown() override {
        sprite_ = nullptr;
        director_->reset();
        director_->setOpenGLView(nullptr);
    }

    std::vector<uint8_t> drawFrame(float dt) {
        director_->stepFrame(dt);
        std::vector<uint8_t> pixels;
        view_->readPixels(pixels);
        return pixels;
    }
    static Rgba at(const std::vector<uint8_t>& pixels, int x, int yUp) {
        return testsupport::pixelAt(pixels, kSize, x, kSize - 1 - yUp);
    }
    // Pixels that are not the black clear colour.
    static std::size_t shownPixels(const std::vector<uint8_t>& pixels) {
        std::size_t shown = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (pixels[i] || pixels[i + 1] || pixels[i + 2]) ++shown;
        return shown;
    }
    void expectPlainPicture(const std::vector<uint8_t>& pixels, const char* when) {
        for (int yUp = 4; yUp < kSize; yUp += 8)
            for (int x = 4; x < kSize; x += 8)
                ASSERT_TRUE(testsupport::near(at(pixels, x, yUp), pictureAt(x, yUp)))
                    << when << ": pixel " << x << "," << yUp;
    }
};

class GridEffectRender : public GridRender, public testing::WithParamInterface<Case> {};

TEST_P(GridEffectRender, HalfWayMatchesTheReference) {
    const Case& c = GetParam();
    sprite_->runAction(c.make());
    std::vector<uint8_t> pixels = drawFrame(0.5f);
    for (const Probe& p : c.probes)
        EXPECT_TRUE(testsupport::near(at(pixels, p.x, p.yUp), p.color))
            << c.name << " probe " << p.x << "," << p.yUp << " got " << at(pixels, p.x, p.yUp)[0] << ","
            << at(pixels, p.x, p.yUp)[1] << "," << at(pixels, p.x, p.yUp)[2];
    EXPECT_TRUE(
        testsupport::matchesReference(pixels, kSize, kSize, std::string("actions_") + c.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Effects, GridEffectRender, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Every kind at its end: the effects above and the tiles switched off in a seeded order.
struct EndCase {
    const char* name;
    std::function<ActionInterval*()> make;
    bool endsWhole;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<EndCase> endCases() {
    std::vector<EndCase> cases;
    for (const Case& c : kCases) cases.push_back({c.name, c.make, c.endsWhole});
    cases.push_back({"turn_off_tiles", [] { return TurnOffTiles::create(1, {4, 4}, 9); }, false});
    return cases;
}

class GridEffectEnd : public GridRender, public testing::WithParamInterface<EndCase> {};

// An effect that makes the picture leave shows nothing from the frame at its duration on, and
// the sprite costs no capture then; one that settles draws the picture normally again.
TEST_P(GridEffectEnd, TheEndStateStaysOnceTheEffectEnds) {
    const EndCase& c = GetParam();
    sprite_->runAction(c.make());
    drawFrame(0.5f);
    std::vector<uint8_t> pixels = drawFrame(0.5f);
    ASSERT_NE(sprite_->getGrid(), nullptr);
    if (c.endsWhole) {
        EXPECT_FALSE(sprite_->getGrid()->isActive());
        expectPlainPicture(pixels, c.name);
        return;
    }
    EXPECT_EQ(shownPixels(pixels), 0u) << c.name << " at its duration";
    EXPECT_FALSE(sprite_->getGrid()->hasCapture());
    sprite_->setPosition(kHalf + 10, kHalf - 10);
    EXPECT_EQ(shownPixels(drawFrame(1)), 0u) << c.name << " a second after its end";
    // A StopGrid brings the picture back, where the sprite is now.
    sprite_->setPosition(kHalf, kHalf);
    sprite_->runAction(StopGrid::create());
    expectPlainPicture(drawFrame(0), c.name);
}

// Played backwards, every effect ends on the whole picture, drawn through the normal path.
TEST_P(GridEffectEnd, ReversedTheEffectEndsOnTheWholePicture) {
    sprite_->runAction(GetParam().make()->reverse());
    drawFrame(0.5f);
    std::vector<uint8_t> pixels = drawFrame(0.5f);
    ASSERT_NE(sprite_->getGrid(), nullptr);
    EXPECT_FALSE(sprite_->getGrid()->isActive());
    expectPlainPicture(pixels, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridEffectEnd, testing::ValuesIn(endCases()),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GridRender, AFlatGridLooksLikeTheNormalPath) {
    const std::vector<uint8_t> plain = drawFrame(0);
    expectPlainPicture(plain, "no grid");
    // Zero amplitude: the perspective mesh lies flat on the screen plane.
    sprite_->runAction(Waves3D::create(1, {8, 8}, 1, 0));
    std::vector<uint8_t> flat = drawFrame(0.25f);
    ASSERT_TRUE(sprite_->getGrid() && sprite_->getGrid()->isActive());
    EXPECT_TRUE(testsupport::near(at(flat, 47, 47), kRed));
    EXPECT_TRUE(testsupport::near(at(flat, 48, 48), kWhite));
    expectPlainPicture(flat, "flat 3D grid");
    sprite_->stopAllActions();
    // Tiles all on: a tiled grid shows the picture unchanged too.
    sprite_->runAction(TurnOffTiles::create(1, {4, 4}, 1));
    expectPlainPicture(drawFrame(0.05f), "tiled grid with every tile on");
}

TEST_F(GridRender, TheEndStateStaysWhileASequenceMovesOnUntilTheGridStops) {
    sprite_->runAction(
        Sequence::create(SplitRows::create(0.5f, 4), DelayTime::create(1), StopGrid::create()));
    drawFrame(0.25f);
    EXPECT_EQ(shownPixels(drawFrame(0.5f)), 0u) << "the rows have left";
    expectPlainPicture(drawFrame(1), "the sequence's StopGrid");

    sprite_->stopAllActions();
    sprite_->runAction(Waves3D::create(2, {8, 8}, 1, 30));
    drawFrame(0.5f);
    sprite_->runAction(StopGrid::create());
    expectPlainPicture(drawFrame(0.1f), "grid stopped");
}

// Tiles that end at half their size: an end state that leaves part of the picture in view.
class HalfTiles : public TiledGrid3DAction {
  public:
    static HalfTiles* create(float duration, const GridSize& gridSize) {
        auto* action = new HalfTiles();
        action->initWithDuration(duration, gridSize);
        action->autorelease();
        return action;
    }
    HalfTiles* clone() const override { return create(duration_, gridSize_); }

  protected:
    void updateMesh(float time) override {
        for (int j = 0; j < gridSize_.height; ++j)
            for (int i = 0; i < gridSize_.width; ++i)
                tiledGrid()->setTile(
                    i, j, scaledTile(tiledGrid()->getOriginalTile(i, j), 1 - time / 2, 1 - time / 2));
    }
};

TEST_F(GridRender, AHeldEndStateIsDrawnFromOneCapture) {
    sprite_->runAction(HalfTiles::create(1, {2, 2}));
    drawFrame(0.5f);
    const std::vector<uint8_t> end = drawFrame(0.5f);
    ASSERT_TRUE(sprite_->getGrid()->isHeld());
    // Each 48-point tile halved around its centre: 24 points of it around (24, 24) and so on.
    EXPECT_TRUE(testsupport::near(at(end, 24, 24), kRed));
    EXPECT_TRUE(testsupport::near(at(end, 8, 8), kBlack));
    EXPECT_TRUE(testsupport::near(at(end, 72, 72), kWhite));
    EXPECT_TRUE(sprite_->getGrid()->hasCapture());
    // The sprite changes: the held state was captured at its first frame and is not again.
    sprite_->setPosition(kHalf + 24, kHalf);
    const std::vector<uint8_t> later = drawFrame(0.5f);
    EXPECT_EQ(later, end);
    sprite_->runAction(StopGrid::create());
    const std::vector<uint8_t> stopped = drawFrame(0);
    EXPECT_TRUE(testsupport::near(at(stopped, 30, 30), kRed)) << "moved right by a quarter";
    EXPECT_TRUE(testsupport::near(at(stopped, 12, 30), kBlack));
}

TEST_F(GridRender, EffectsTakingTurnsShareOneCapture) {
    sprite_->runAction(RepeatForever::create(
        Sequence::create(Waves3D::create(0.5f, {8, 8}, 1, 30), SplitRows::create(0.5f, 4))));
    drawFrame(0.25f);
    GridBase* waves = sprite_->getGrid();
    ASSERT_NE(waves, nullptr);
    EXPECT_TRUE(waves->hasCapture());
    drawFrame(0.5f);
    GridBase* rows = sprite_->getGrid();
    ASSERT_NE(rows, waves);
    EXPECT_TRUE(rows->hasCapture());
    EXPECT_FALSE(waves->hasCapture());
    // The next round: the waves' grid again, with the same capture handed back.
    drawFrame(0.5f);
    EXPECT_EQ(sprite_->getGrid(), waves);
    EXPECT_TRUE(waves->hasCapture());
    EXPECT_FALSE(rows->hasCapture());
    // And the split rows half-way through their second round look as in their first.
    drawFrame(0.5f);
    EXPECT_EQ(sprite_->getGrid(), rows);
    const std::vector<uint8_t> pixels = drawFrame(0);
    EXPECT_TRUE(testsupport::near(at(pixels, 60, 12), kRed));
    EXPECT_TRUE(testsupport::near(at(pixels, 12, 36), kGreen));
}

TEST_F(GridRender, AnEffectDrawsTheSameIntoARenderTexture) {
    // The wallpaper export runs the director's step inside a begun render texture.
    RefPtr<RenderTexture> target(RenderTexture::create(kSize, kSize));
    ASSERT_NE(target.get(), nullptr);
    sprite_->runAction(SplitRows::create(1, 4));
    target->beginWithClear(0, 0, 0, 1);
    director_->stepFrame(0.5f);
    target->end();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(target->readPixels(pixels));
    EXPECT_TRUE(testsupport::near(at(pixels, 60, 12), kRed));
    EXPECT_TRUE(testsupport::near(at(pixels, 12, 36), kGreen));
    EXPECT_TRUE(testsupport::matchesReference(pixels, kSize, kSize, "actions_split_rows.png"));
}

TEST_F(GridRender, AnEffectKeepsDrawingAfterAContextLoss) {
    sprite_->runAction(SplitCols::create(1, 4));
    const std::vector<uint8_t> before = drawFrame(0.25f);
    ASSERT_TRUE(view_->recreateContext());
    Renderer::getInstance().invalidateGLObjects();
    Renderer::getInstance().backend().forgetState();
    ShaderCache::getInstance().reloadDefaultShaders();
    TextureCache::getInstance().reloadAllTextures();
    director_->setGLDefaultValues();
    // The same moment again, drawn through a capture made anew in the new context.
    const std::vector<uint8_t> after = drawFrame(0);
    ASSERT_EQ(before.size(), after.size());
    int worst = 0;
    for (std::size_t i = 0; i < before.size(); ++i) worst = std::max(worst, std::abs(before[i] - after[i]));
    EXPECT_LE(worst, 1);
    EXPECT_TRUE(testsupport::near(at(after, 12, 36), kRed)) << "column 0 a quarter up";
}

TEST_F(GridRender, TheSpriteMovesWhileItsGridEffectRuns) {
    // The capture follows the node: a move during a tile effect shows in the tiles.
    sprite_->setScale(0.5f);
    sprite_->runAction(TurnOffTiles::create(10, {4, 4}, 2));
    std::vector<uint8_t> before = drawFrame(0.01f);
    EXPECT_TRUE(testsupport::near(at(before, 30, 30), kRed));
    sprite_->setPosition(kHalf + 24, kHalf);
    std::vector<uint8_t> after = drawFrame(0.01f);
    EXPECT_TRUE(testsupport::near(at(after, 30, 30), kBlack));
    EXPECT_TRUE(testsupport::near(at(after, 54, 30), kRed));
}

}  // namespace
