// The mesh arithmetic of the grid and tile effects at fixed progress, their reverses (played
// backwards in time), and the grid's life: on while an effect runs; held at the end of an
// effect that makes the picture leave, until StopGrid or another effect; off once an effect
// stops early or ends on the whole picture.
#include "ActionFixture.h"

#include "engine/actions/FadeOutBLTiles.h"
#include "engine/actions/FadeOutDownTiles.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/FadeOutUpTiles.h"
#include "engine/actions/Grid3D.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/PageTurn3D.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ReuseGrid.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SplitCols.h"
#include "engine/actions/SplitRows.h"
#include "engine/actions/StopGrid.h"
#include "engine/actions/TiledGrid3D.h"
#include "engine/actions/TurnOffTiles.h"
#include "engine/actions/Waves3D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace {

using namespace eng;
using actiontest::ActionFixture;

// Steps grid effects on a sized node in exact fractions of their duration and compares the
// resulting mesh with formulas written out here, or with the effect's own arithmetic. The mesh is
// read back through the node's grid, cast to the tiled or the vertex kind that the effect needs.
// Parameterized suites run one test body over tables of effects, whose factories build the action
// inside the running test. The later tests follow whether the grid is active, held or off, and
// which grid object the node carries, as effects end, loop, are stopped or follow one another.
class GridLife : public ActionFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first because it creates node_.
        ActionFixture::SetUp();
        node_->setContentSize(Size(120, 80));
    }
};

struct TileCase {
    const char* name;
    // A factory rather than an action: the tables are static, and the effect is made only once a
    // test has the director and the node ready.
    std::function<ActionInterval*()> make;
    // Tells the test to turn the elapsed time t into 1 - t before asking for the expected factors.
    bool reversed;
    // Expected width and height factors of tile (i, j) of a gx × gy grid at forward progress t.
    std::function<std::pair<float, float>(int i, int j, int gx, int gy, float t)> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name instead
// of dumping its bytes.
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

// The share of a tile that is left at progress t. Each tile shrinks over half the effect, starting
// at sweep / 2: with sweep 0.5 and t 0.5, (0.5 - 0.25) / 0.5 = 0.5 is gone and 0.5 remains. The
// clamp keeps tiles whole before their turn and at zero after it.
float left(float sweep, float t) {
    return 1 - std::clamp((t - sweep * 0.5f) / 0.5f, 0.0f, 1.0f);
}
// Position along the diagonal, from 0 at the bottom-left tile to 1 at the top-right one. In a 5 by
// 4 grid tile (2, 1) gives 3 / 7. The sides must add up to more than 2, or the divisor is zero.
float diagonalSweep(int i, int j, int gx, int gy) {
    return float(i + j) / float(gx + gy - 2);
}
// Position of a row from 0 at the bottom to 1 at the top; it needs at least two rows. The casts
// keep the division from truncating to whole numbers.
float rowSweep(int j, int gy) {
    return float(j) / float(gy - 1);
}

// The sides differ, so a mix-up of columns and rows would show in the sizes, and both exceed 1,
// which keeps the sweep divisors at 7 and 3.
const GridSize kTiles{5, 4};

// The reversed entries keep the forward formula, since the test body converts the time. Fades
// towards a corner scale both sides of a tile; fades up or down leave the width at 1 and scale the
// height alone.
const TileCase kTileCases[] = {
    {"FadeOutTRTiles", [] { return FadeOutTRTiles::create(1, kTiles); }, false,
     [](int i, int j, int gx, int gy, float t) {
         float s = left(diagonalSweep(i, j, gx, gy), t);
         return std::pair{s, s};
     }},
    {"FadeOutBLTiles", [] { return FadeOutBLTiles::create(1, kTiles); }, false,
     [](int i, int j, int gx, int gy, float t) {
         // Turning the sweep round makes the top-right tile the first to go.
         float s = left(1 - diagonalSweep(i, j, gx, gy), t);
         return std::pair{s, s};
     }},
    {"FadeOutUpTiles", [] { return FadeOutUpTiles::create(1, kTiles); }, false,
     [](int, int j, int, int gy, float t) {
         return std::pair{1.0f, left(rowSweep(j, gy), t)};
     }},
    {"FadeOutDownTiles", [] { return FadeOutDownTiles::create(1, kTiles); }, false,
     [](int, int j, int, int gy, float t) {
         // Turned round again, so the top row closes first and the bottom row last.
         return std::pair{1.0f, left(1 - rowSweep(j, gy), t)};
     }},
    {"FadeOutTRTilesReversed", [] { return FadeOutTRTiles::create(1, kTiles)->reverse(); }, true,
     [](int i, int j, int gx, int gy, float t) {
         float s = left(diagonalSweep(i, j, gx, gy), t);
         return std::pair{s, s};
     }},
    {"FadeOutUpTilesReversed", [] { return FadeOutUpTiles::create(1, kTiles)->reverse(); }, true,
     [](int, int j, int, int gy, float t) {
         return std::pair{1.0f, left(rowSweep(j, gy), t)};
     }},
};

class TileFades : public GridLife, public testing::WithParamInterface<TileCase> {};

TEST_P(TileFades, TilesShrinkAroundTheirCentresAlongTheSweep) {
    node_->runAction(GetParam().make());
    // Four quarter-second frames cover the one-second effect, and their times are exact in binary
    // floating point.
    for (int frame = 1; frame <= 4; ++frame) {
        step(0.25f);
        // The cast gives null for a missing grid or one of another kind, and the assertion then
        // stops the test before the pointer is used.
        auto* grid = dynamic_cast<TiledGrid3D*>(node_->getGrid());
        ASSERT_NE(grid, nullptr);
        const float t = frame * 0.25f;
        // A reversed effect at time t shows the forward effect at 1 - t.
        const float forward = GetParam().reversed ? 1 - t : t;
        // At its end a reversed fade has switched the grid off, so there is no running mesh left
        // to compare.
        if (frame == 4 && GetParam().reversed) {
            EXPECT_FALSE(grid->isActive()) << "played backwards, the effect ends on the whole picture";
            continue;
        }
        EXPECT_TRUE(grid->isActive());
        EXPECT_EQ(grid->isHeld(), frame == 4) << "the end state stays: every tile gone";
        for (int j = 0; j < kTiles.height; ++j) {
            for (int i = 0; i < kTiles.width; ++i) {
                const Quad3& tile = grid->getTile(i, j);
                const Quad3& original = grid->getOriginalTile(i, j);
                auto [sx, sy] = GetParam().expected(i, j, kTiles.width, kTiles.height, forward);
                const float w = original.br.x - original.bl.x, h = original.tl.y - original.bl.y;
                EXPECT_NEAR(tile.br.x - tile.bl.x, w * sx, 1e-3) << "tile " << i << "," << j << " t=" << t;
                EXPECT_NEAR(tile.tl.y - tile.bl.y, h * sy, 1e-3) << "tile " << i << "," << j << " t=" << t;
                // The sum of two opposite corners is twice the centre, so equal sums mean the tile
                // shrank without drifting.
                EXPECT_NEAR(tile.bl.x + tile.tr.x, original.bl.x + original.tr.x, 1e-3) << "centre kept";
                EXPECT_NEAR(tile.bl.y + tile.tr.y, original.bl.y + original.tr.y, 1e-3) << "centre kept";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, TileFades, testing::ValuesIn(kTileCases),
                         [](const testing::TestParamInfo<TileCase>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(GridLife, TileFadesLeaveNothingAtTheEnd) {
    RefPtr<FadeOutTRTiles> fade(FadeOutTRTiles::create(1, kTiles));
    for (int j = 0; j < kTiles.height; ++j)
        for (int i = 0; i < kTiles.width; ++i) EXPECT_FLOAT_EQ(fade->tileScale(i, j, 1), 0);
    // Half-way, the tile where the sweep begins is already gone, while the last one is only about
    // to start shrinking.
    EXPECT_FLOAT_EQ(fade->tileScale(0, 0, 0.5f), 0);
    EXPECT_FLOAT_EQ(fade->tileScale(kTiles.width - 1, kTiles.height - 1, 0.5f), 1);
}

// Counts tiles collapsed to a point, judged by three corners falling together. Comparing exactly
// works for tiles that are switched off outright, not for ones that have merely become small.
std::size_t tilesOff(TiledGrid3D* grid) {
    std::size_t off = 0;
    for (int j = 0; j < grid->getGridSize().height; ++j)
        for (int i = 0; i < grid->getGridSize().width; ++i) {
            const Quad3& t = grid->getTile(i, j);
            if (t.bl == t.tr && t.bl == t.br) ++off;
        }
    return off;
}

TEST_F(GridLife, TurnOffTilesSwitchesOffASeededShareOfTiles) {
    const GridSize size{4, 4};
    RefPtr<TurnOffTiles> a(TurnOffTiles::create(1, size, 7));
    RefPtr<TurnOffTiles> same(TurnOffTiles::create(1, size, 7));
    RefPtr<TurnOffTiles> other(TurnOffTiles::create(1, size, 8));
    EXPECT_EQ(a->order(), same->order());
    EXPECT_NE(a->order(), other->order());
    // The set drops duplicates: sixteen distinct unsigned values whose largest is 15 can only be 0
    // to 15, so the order reaches each tile of the 4 by 4 grid.
    std::set<unsigned int> all(a->order().begin(), a->order().end());
    EXPECT_EQ(all.size(), 16u);
    EXPECT_EQ(*all.rbegin(), 15u);

    node_->runAction(a.get());
    for (int frame = 1; frame <= 3; ++frame) {
        step(0.25f);
        auto* grid = dynamic_cast<TiledGrid3D*>(node_->getGrid());
        ASSERT_NE(grid, nullptr);
        // A quarter of 16 tiles goes per frame: 4, 8, then 12. The loop ends before the effect
        // does.
        EXPECT_EQ(tilesOff(grid), std::size_t(frame * 4));
        // The first tiles of the order are the ones off.
        const unsigned int first = a->order()[0];
        // Tile numbers run along the rows: number 6 is column 2, row 1.
        const Quad3& t = grid->getTile(int(first % 4), int(first / 4));
        EXPECT_EQ(t.bl, t.tr);
    }
}

TEST_F(GridLife, TurnOffTilesReversedSwitchesThemBackOn) {
    node_->runAction(TurnOffTiles::create(1, {4, 4}, 3)->reverse());
    step(0.25f);
    auto* grid = dynamic_cast<TiledGrid3D*>(node_->getGrid());
    ASSERT_NE(grid, nullptr);
    // A quarter into the reversed effect shows the forward one at 0.75, with 12 of 16 tiles off;
    // at 0.75 it shows 0.25, with 4 off.
    EXPECT_EQ(tilesOff(grid), 12u);
    step(0.5f);
    EXPECT_EQ(tilesOff(grid), 4u);
}

struct SplitCase {
    const char* name;
    std::function<ActionInterval*()> make;
    // The grid that the effect is expected to build: three rows make a mesh of 1 by 3, four
    // columns one of 4 by 1.
    GridSize cells;
    // True when strips slide sideways and alternate by row; false when they slide vertically and
    // alternate by column.
    bool rows;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class Splits : public GridLife, public testing::WithParamInterface<SplitCase> {};

TEST_P(Splits, NeighboursSlideApartByTheWholeAreaAtTheEnd) {
    const SplitCase& c = GetParam();
    node_->runAction(c.make());
    step(0.25f);
    auto* grid = dynamic_cast<TiledGrid3D*>(node_->getGrid());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getGridSize(), c.cells);
    for (float t : {0.25f, 0.75f}) {
        // The first pass checks the frame already stepped above; the second moves on from 0.25 to
        // 0.75.
        if (t > 0.25f) step(0.5f);
        for (int j = 0; j < c.cells.height; ++j) {
            for (int i = 0; i < c.cells.width; ++i) {
                const int k = c.rows ? j : i;
                // Even strips move in the positive direction and odd ones in the negative. At t =
                // 0.25, row 1 lies a quarter of the area's width to the left.
                const float sign = k % 2 == 0 ? 1.0f : -1.0f;
                const Quad3& tile = grid->getTile(i, j);
                const Quad3& original = grid->getOriginalTile(i, j);
                const float dx = c.rows ? sign * t * grid->getArea().width : 0;
                const float dy = c.rows ? 0 : sign * t * grid->getArea().height;
                // The top-right corner is checked for x and the bottom-left one for y, so between
                // them both corners take part in the comparison.
                EXPECT_NEAR(tile.tr.x - original.tr.x, dx, 1e-3) << c.name << " cell " << i << "," << j;
                EXPECT_NEAR(tile.bl.y - original.bl.y, dy, 1e-3) << c.name << " cell " << i << "," << j;
            }
        }
    }
}

const SplitCase kSplitCases[] = {
    {"SplitRows", [] { return SplitRows::create(1, 3); }, {1, 3}, true},
    {"SplitCols", [] { return SplitCols::create(1, 4); }, {4, 1}, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Splits, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GridLife, WavesSwellFromCalmAndSettle) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const GridSize size{6, 4};
    // The effect lasts two seconds, so each half-second step is a quarter of its progress.
    node_->runAction(Waves3D::create(2, size, 3, 12));
    step(0.5f);
    auto* grid = dynamic_cast<Grid3D*>(node_->getGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isPerspective());
    auto check = [&](float t) {
        // The bounds are inclusive because a grid has one more vertex than cells along each side:
        // 7 by 5 here.
        for (int j = 0; j <= size.height; ++j)
            for (int i = 0; i <= size.width; ++i) {
                const Vertex3& o = grid->getOriginalVertex(i, j);
                const Vertex3& v = grid->getVertex(i, j);
                // The first sine is the swell, zero at both ends and full half-way, where the
                // height can reach 12. The second carries three waves over the duration, with a
                // phase that grows along x + y.
                const float z = 12 * std::sin(kPi * t) * std::sin(2 * kPi * 3 * t + (o.x + o.y) * 0.01f);
                EXPECT_NEAR(v.z, z, 1e-3) << i << "," << j << " t=" << t;
                EXPECT_FLOAT_EQ(v.x, o.x);
                EXPECT_FLOAT_EQ(v.y, o.y);
            }
    };
    check(0.25f);
    step(0.5f);
    check(0.5f);
    step(0.5f);
    check(0.75f);
}

TEST_F(GridLife, WavesReversedPlayBackwards) {
    // The forward effect is kept so that its height formula can be asked for the mirrored time, 1
    // - 0.25 = 0.75.
    RefPtr<Waves3D> waves(Waves3D::create(1, {4, 4}, 2, 10));
    node_->runAction(waves->reverse());
    step(0.25f);
    auto* grid = dynamic_cast<Grid3D*>(node_->getGrid());
    ASSERT_NE(grid, nullptr);
    const Vertex3& o = grid->getOriginalVertex(2, 3);
    EXPECT_NEAR(grid->getVertex(2, 3).z, waves->heightAt(o.x, o.y, 0.75f), 1e-4);
}

TEST_F(GridLife, PageTurnRollsFromTheBottomRightCornerWithoutStretching) {
    const Size area(120, 80);
    const float diagonal = std::hypot(area.width, area.height);
    // The unit vector from the bottom-right corner to the top-left one, about (-0.83, 0.55) for
    // this area.
    const Vec2 d{-area.width / diagonal, area.height / diagonal};
    // Nothing moves at the start; at the end all of the page has left the area.
    for (float x : {0.0f, 60.0f, 120.0f})
        for (float y : {0.0f, 40.0f, 80.0f}) {
            EXPECT_EQ(PageTurn3D::turn({x, y, 0}, area, 0), (Vertex3{x, y, 0}));
            Vertex3 end = PageTurn3D::turn({x, y, 0}, area, 1);
            // Measures how far the point lies from the bottom-right corner along the turn. The
            // top-left corner is the farthest point of the area at one full diagonal, about 144.2,
            // so anything beyond that is outside.
            EXPECT_GT((end.x - area.width) * d.x + end.y * d.y, diagonal - 1e-3) << x << "," << y;
        }
    // Half-way: the corner has rolled over and lies face down on top; the far corner waits.
    Vertex3 corner = PageTurn3D::turn({120, 0, 0}, area, 0.5f);
    // A sheet that has gone half-way round a roll lies one diameter above the page, hence twice
    // the radius.
    EXPECT_NEAR(corner.z, 2 * PageTurn3D::kRadiusShare * 80, 1e-3);
    // The turn has not reached the opposite corner yet, so it must come back exactly unchanged.
    EXPECT_EQ(PageTurn3D::turn({0, 80, 0}, area, 0.5f), (Vertex3{0, 80, 0}));
    // Paper does not stretch: neighbouring points stay at most their distance apart.
    for (float t : {0.3f, 0.5f, 0.7f}) {
        for (float s = 0; s < 1; s += 0.05f) {
            // As s grows, the pair walks from the top-left corner to the bottom-right one,
            // crossing the flat, curved and turned parts. The two points start 2 units apart.
            Vertex3 a = PageTurn3D::turn({120 * s, 80 * (1 - s), 0}, area, t);
            Vertex3 b = PageTurn3D::turn({120 * s + 2, 80 * (1 - s), 0}, area, t);
            const float chord =
                std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
            // The straight distance in space can be shorter than 2 where the paper bends, but
            // longer would mean that it stretched.
            EXPECT_LE(chord, 2 + 1e-3) << "t=" << t << " s=" << s;
        }
    }
}

TEST_F(GridLife, PageTurnMovesTheGridVertices) {
    node_->runAction(PageTurn3D::create(1, {8, 6}));
    step(0.5f);
    auto* grid = dynamic_cast<Grid3D*>(node_->getGrid());
    ASSERT_NE(grid, nullptr);
    // With 8 columns the vertices run from 0 to 8, so (8, 0) is the bottom-right corner, which
    // lifts first.
    const Vertex3& o = grid->getOriginalVertex(8, 0);
    EXPECT_EQ(grid->getVertex(8, 0), PageTurn3D::turn(o, grid->getArea(), 0.5f));
    EXPECT_GT(grid->getVertex(8, 0).z, 0);
}

TEST_F(GridLife, TheEndStateStaysWhileASequenceMovesOn) {
    node_->runAction(Sequence::create(FadeOutTRTiles::create(0.5f, {2, 2}), MoveBy::create(0.5f, {10, 0})));
    step(0.25f);
    ASSERT_NE(node_->getGrid(), nullptr);
    EXPECT_TRUE(node_->getGrid()->isActive());
    EXPECT_FALSE(node_->getGrid()->isHeld());
    // At 0.75 s the fade ended a quarter second ago and the move is half done, so x is 5 while the
    // grid still holds the fade's last step.
    step(0.5f);
    EXPECT_TRUE(node_->getGrid()->isActive());
    EXPECT_TRUE(node_->getGrid()->isHeld());
    EXPECT_NEAR(node_->getPositionX(), 5, 1e-4);
}

struct EndCase {
    const char* name;
    std::function<ActionInterval*()> make;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EffectEnds : public GridLife, public testing::WithParamInterface<EndCase> {};

// Each of these effects makes the picture leave: its last step is held, leaving nothing in view
// (so nothing is drawn and no capture is kept), until a StopGrid or the next grid effect.
TEST_P(EffectEnds, TheLastStepIsHeldUntilStopGridOrTheNextEffect) {
    node_->runAction(GetParam().make());
    // Two half-second frames finish the effects in the table, each of which lasts one second.
    step(0.5f, 2);
    // Kept here: the next effect's grid takes its place on the node.
    RefPtr<GridBase> grid(node_->getGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_TRUE(grid->isActive());
    EXPECT_TRUE(grid->isHeld());
    EXPECT_TRUE(grid->heldShowsNothing());
    step(0.5f, 4);
    EXPECT_TRUE(grid->isHeld()) << "nothing but a grid action ends it";

    node_->runAction(StopGrid::create());
    // The queued action needs a frame to run, but being instant it needs no time.
    step(0);
    EXPECT_FALSE(grid->isActive());
    EXPECT_FALSE(grid->isHeld());

    // Held again, then another effect takes over: it runs on a mesh of its own.
    node_->runAction(GetParam().make());
    step(0.5f, 2);
    ASSERT_TRUE(node_->getGrid()->isHeld());
    // Starting on a held grid must clear the hold as well as make the new mesh active.
    node_->runAction(Waves3D::create(1, {4, 4}, 1, 5));
    step(0.25f);
    ASSERT_NE(node_->getGrid(), nullptr);
    EXPECT_TRUE(node_->getGrid()->isActive());
    EXPECT_FALSE(node_->getGrid()->isHeld());
    EXPECT_FALSE(grid->isActive());
}

// These durations must stay at one second, as the test steps exactly that far before it expects
// the hold.
const EndCase kEndCases[] = {
    {"FadeOutTRTiles",
     [] {
         return FadeOutTRTiles::create(1, {4, 4});
     }},
    {"FadeOutBLTiles",
     [] {
         return FadeOutBLTiles::create(1, {4, 4});
     }},
    {"FadeOutUpTiles",
     [] {
         return FadeOutUpTiles::create(1, {4, 4});
     }},
    {"FadeOutDownTiles",
     [] {
         return FadeOutDownTiles::create(1, {4, 4});
     }},
    {"TurnOffTiles",
     [] {
         return TurnOffTiles::create(1, {4, 4}, 5);
     }},
    {"SplitRows", [] { return SplitRows::create(1, 3); }},
    {"SplitCols", [] { return SplitCols::create(1, 4); }},
    {"PageTurn3D",
     [] {
         return PageTurn3D::create(1, {8, 6});
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, EffectEnds, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GridLife, EffectsThatEndOnTheWholePictureLetTheGridGo) {
    // Waves settle by their end; a reversed effect ends where the forward one starts.
    const std::function<ActionInterval*()> effects[] = {
        [] {
            return Waves3D::create(1, {4, 4}, 2, 10);
        },
        [] { return SplitRows::create(1, 3)->reverse(); },
        [] {
            return PageTurn3D::create(1, {4, 4})->reverse();
        },
    };
    for (const auto& make : effects) {
        node_->runAction(make());
        step(0.5f, 2);
        ASSERT_NE(node_->getGrid(), nullptr);
        // The grid object stays on the node after the effect; only its active state ends.
        EXPECT_FALSE(node_->getGrid()->isActive());
    }
}

TEST_F(GridLife, ALoopingEffectStartsEachRoundWhole) {
    node_->runAction(RepeatForever::create(FadeOutTRTiles::create(1, {3, 3})));
    // The first round ends here with the tiles gone, and the next step goes a quarter into the
    // second round.
    step(0.5f, 2);
    step(0.25f);
    auto* tiles = dynamic_cast<TiledGrid3D*>(node_->getGrid());
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->isActive());
    EXPECT_FALSE(tiles->isHeld());
    // Tile (2, 2) has the latest turn in the sweep and starts shrinking at 0.5. Being whole at
    // 0.25 shows that the collapse from the first round was undone.
    EXPECT_EQ(tiles->getTile(2, 2), tiles->getOriginalTile(2, 2)) << "the last tile of the sweep is back";
}

TEST_F(GridLife, StoppingTheEffectTurnsTheGridOff) {
    Action* effect = node_->runAction(Waves3D::create(1, {4, 4}, 1, 5));
    step(0.25f);
    ASSERT_TRUE(node_->getGrid()->isActive());
    node_->stopAction(effect);
    // Checked without another frame: stopping the action switches the grid off at once.
    EXPECT_FALSE(node_->getGrid()->isActive());
}

TEST_F(GridLife, StopGridTurnsTheGridOffWhileTheEffectRuns) {
    node_->runAction(Waves3D::create(1, {4, 4}, 1, 5));
    step(0.25f);
    // Queued behind the waves, so in the next frame they step first and the grid is then switched
    // off.
    node_->runAction(StopGrid::create());
    step(0.25f);
    EXPECT_FALSE(node_->getGrid()->isActive());
    // StopGrid has finished and left the list; the waves stay in it although their grid is off.
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
}

TEST_F(GridLife, ReuseGridHandsTheMeshToTheNextEffect) {
    node_->runAction(Sequence::create(FadeOutTRTiles::create(0.5f, {3, 3}), ReuseGrid::create(1),
                                      FadeOutTRTiles::create(0.5f, {3, 3})->reverse()));
    step(0.25f);
    GridBase* first = node_->getGrid();
    // At 0.75 s the first fade is over, ReuseGrid has run and the reversed fade is half-way, still
    // on the same grid object.
    step(0.5f);
    EXPECT_EQ(node_->getGrid(), first);
    EXPECT_TRUE(first->isActive());
    step(0.25f);
    // The reversed fade ends at 1 s on the whole picture, which switches the shared grid off.
    EXPECT_FALSE(first->isActive());

    // Without ReuseGrid the next effect starts from a flat mesh (on the same grid object: a
    // looping effect allocates nothing per round).
    node_->runAction(
        Sequence::create(FadeOutTRTiles::create(0.5f, {3, 3}), FadeOutBLTiles::create(0.5f, {3, 3})));
    step(0.25f);
    GridBase* one = node_->getGrid();
    // Now half-way through the second fade, which sweeps from the top right. Tile (0, 0) was gone
    // at the end of the first fade, so finding it whole proves that the mesh was flattened in
    // between.
    step(0.5f);
    ASSERT_EQ(node_->getGrid(), one);
    auto* tiles = dynamic_cast<TiledGrid3D*>(one);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getTile(0, 0), tiles->getOriginalTile(0, 0))
        << "whole again: the sweep starts top-right";
    // For this fade tile (2, 2) has sweep 0, so its shrinking is complete at exactly 0.5.
    const Quad3& corner = tiles->getTile(2, 2);
    EXPECT_EQ(corner.bl, corner.tr) << "the top-right tile is gone half-way";
}

TEST_F(GridLife, ALoopOfTwoEffectsMakesEachGridOnce) {
    // Waves then tiles, for ever: each round hands the node the grid its effect made in the
    // first round, flat again as a new one would start.
    RefPtr<Waves3D> waves(Waves3D::create(1, {4, 4}, 2, 10));
    node_->runAction(
        RepeatForever::create(Sequence::create(waves.get(), TurnOffTiles::create(1, {3, 3}, 7))));
    GridBase* wavesGrid = nullptr;
    GridBase* tilesGrid = nullptr;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // A round lasts 2 s. Later rounds start this step from 1 s, where the previous pass
        // stopped, so 1.25 s leads past the end to 0.25 s into the next round.
        step(round == 0 ? 0.25f : 1.25f);  // a quarter into the waves
        auto* grid = dynamic_cast<Grid3D*>(node_->getGrid());
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isActive());
        // Only the first round records the grid; later rounds must show the same pointer again.
        if (round == 0) wavesGrid = grid;
        EXPECT_EQ(grid, wavesGrid);
        const Vertex3& o = grid->getOriginalVertex(3, 1);
        EXPECT_NEAR(grid->getVertex(3, 1).z, waves->heightAt(o.x, o.y, 0.25f), 1e-4);

        // Lands at 1 s, where the waves end and the tile effect stands at progress 0, so no tile
        // is off yet.
        step(0.75f);  // the tiles start: every tile on
        auto* tiles = dynamic_cast<TiledGrid3D*>(node_->getGrid());
        ASSERT_NE(tiles, nullptr);
        ASSERT_TRUE(tiles->isActive());
        if (round == 0) tilesGrid = tiles;
        EXPECT_EQ(tiles, tilesGrid);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) ASSERT_EQ(tiles->getTile(i, j), tiles->getOriginalTile(i, j));
        // The waves' grid must have been switched off when the tiles took over the node.
        EXPECT_FALSE(wavesGrid->isActive());
    }
}

TEST_F(GridLife, GridSizesAreKeptDrawable) {
    RefPtr<FadeOutTRTiles> fade(FadeOutTRTiles::create(1, {0, -3}));
    // Zero and negative sides are both raised to one cell.
    EXPECT_EQ(fade->getGridSize(), (GridSize{1, 1}));
    RefPtr<Waves3D> waves(Waves3D::create(1, {100000, 2}, 1, 1));
    // An oversized side is cut to the limit instead of being refused.
    EXPECT_EQ(waves->getGridSize().width, GridBase::kMaxCellsPerSide);
}

}  // namespace
