#include "core/scene/CModifierActionBuilder.h"
#include "core/theme/CModifierXml.h"
#include "core/theme/ThemeTables.h"
#include "core/widgets/CQMSprite.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOutBLTiles.h"
#include "engine/actions/FadeOutDownTiles.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/FadeOutUpTiles.h"
#include "engine/actions/Grid3D.h"
#include "engine/actions/Hide.h"
#include "engine/actions/PageTurn3D.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/SplitCols.h"
#include "engine/actions/SplitRows.h"
#include "engine/actions/TiledGrid3D.h"
#include "engine/actions/TurnOffTiles.h"
#include "engine/actions/Waves3D.h"
#include "engine/base/Array.h"
#include "engine/base/Value.h"

#include "tests/core/scene/ModifierActionFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <ostream>

namespace {

using modifiertest::kDesignHeight;
using modifiertest::kDesignWidth;
using modifiertest::modifierFile;
using modifiertest::ModifierStage;

// What a row expects of the sprite; the defaults are its state before the action runs.
struct State {
    eng::Vec2 position{540, 960};
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float opacity = 255;
    eng::Color3B colour = eng::Color3B::white();
    float skewX = 0;
    float skewY = 0;
    bool visible = true;
    eng::Vec2 anchor{0.5f, 0.5f};
};

// Grid and tile effects change no node property; the row compares the sprite's mesh with the
// mesh of the engine effect this returns, run beside it for the same time.
using GridReference = std::function<eng::FiniteTimeAction*()>;

struct Row {
    const char* file;
    float time;
    State expected;
    GridReference grid = {};
    int presetTag = eng::Action::kInvalidTag;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.file << " at " << row.time << " s";
}

template <typename Effect, typename... Args>
GridReference effect(bool reversed, Args... args) {
    return [=]() -> eng::FiniteTimeAction* {
        eng::FiniteTimeAction* action = Effect::create(args...);
        return reversed ? action->reverse() : action;
    };
}

constexpr eng::GridSize kTiles{4, 6};

// Positions are qmp of the file's fractions on 1080 × 1920: (1080 x, 1920 - 1920 y); scales carry
// the perfect-fit factor 1.5 of the 720 × 1280 design; opacities within one step of 255 x.
const Row kRows[] = {
    // 0 ParallelEntitymodify: a move to (540, 1440) over 2 s beside a 1 s fade out.
    {"parallel.xml", 0.5, {.position = {540, 1080}, .opacity = 127.5f}},
    {"parallel.xml", 1.5, {.position = {540, 1320}, .opacity = 0}},
    // 1 SequenceEntitymodify: place at (270, 960), move by (108, 0) in 1 s, hide.
    {"sequence.xml", 0.5, {.position = {324, 960}}},
    {"sequence.xml", 1.25, {.position = {378, 960}, .visible = false}},
    // 2 LoopEntitymodify: only the first child (a move by 108) repeats; the fade never runs.
    {"loop.xml", 2.5, {.position = {810, 960}}},
    // 3 Pathmodify: 4 points, 3 s: at (0, 1920) at once, then 0.75 s a segment.
    {"path.xml", 0.375, {.position = {270, 1920}}},
    {"path.xml", 1.125, {.position = {540, 1440}}},
    {"path.xml", 2.25, {.position = {0, 960}}},
    // 4 Rotationmodify: 0 to 360 turns 720 in 2 s around (25, 10): anchor (0.25, 0.8), and the
    // step re-places the sprite by (anchor change) × content size.
    {"rotation.xml", 1, {.position = {515, 975}, .rotation = 360, .anchor = {0.25f, 0.8f}}},
    {"rotation-359.xml", 1, {.position = {490, 985}, .rotation = 359, .anchor = {0, 1}}},
    {"rotation-90-450.xml", 1, {.position = {490, 985}, .rotation = 180, .anchor = {0, 1}}},
    // 360 to 0 is -360: also 720; a rotation has no reverse.
    {"rotation-back.xml", 0.5, {.position = {490, 985}, .rotation = 360, .anchor = {0, 1}}},
    // The anchor moves once: the second rotation's centre is not taken.
    {"rotation-twice.xml", 2, {.position = {515, 975}, .rotation = 180, .anchor = {0.25f, 0.8f}}},
    // A sprite whose tag is 1 keeps its anchor and place.
    {"rotation.xml", 0.5, {.rotation = 180}, {}, CModifierActionBuilder::kAnchorFixedTag},
    // 5 Scalemodify: to 2 × 1.5, 0.5 × 1.5 in 1 s, centre (0, 0): anchor (0, 1).
    {"scale.xml", 0.5, {.position = {490, 985}, .scaleX = 2, .scaleY = 0.875f, .anchor = {0, 1}}},
    {"scale.xml", 1, {.position = {490, 985}, .scaleX = 3, .scaleY = 0.75f, .anchor = {0, 1}}},
    // Reversed: no scale at all, the anchor step (centre (100, 50): anchor (1, 0)) alone.
    {"scale-reverse.xml", 0.5, {.position = {590, 935}, .anchor = {1, 0}}},
    {"scale.xml", 0.5, {.scaleX = 2, .scaleY = 0.875f}, {}, CModifierActionBuilder::kAnchorFixedTag},
    // 6 Movemodify: (108, 1536) to (648, 576) in 2 s; its "pReverse" is ignored.
    {"move.xml", 1, {.position = {378, 1056}}},
    // 7 Alphamodify: falling fades out, rising fades in, equal values hold or fade by duration.
    {"alpha-out.xml", 1, {.opacity = 127.5f}},
    {"alpha-in.xml", 0.5, {.opacity = 63.75f}},
    {"alpha-hold.xml", 10, {.opacity = 255}},
    {"alpha-same-5.xml", 2.5, {.opacity = 127.5f}},
    {"alpha-zero-hold.xml", 1, {.opacity = 0}},
    {"alpha-zero-4.xml", 1, {.opacity = 63.75f}},
    // 8 Delaymodify: the hide after a 1 s delay.
    {"delay.xml", 0.5, {}},
    {"delay.xml", 1.125, {.visible = false}},
    // 9 Colormodify adds nothing: the hide after it runs at once, the colour stays.
    {"color.xml", 0.125, {.visible = false}},
    // 10 MoveBymodify: the delta goes through qmp too: (0.1, 0.5) is (108, 960).
    {"moveby.xml", 0.5, {.position = {594, 1440}}},
    {"moveby-reverse.xml", 0.5, {.position = {486, 480}}},
    // 11 MoveTomodify: to (270, 1440); reversed it stays put.
    {"moveto.xml", 0.5, {.position = {405, 1200}}},
    {"moveto-reverse.xml", 0.5, {}},
    // 12, 13 Show and Hide.
    {"show.xml", 0.5, {.visible = false}},
    {"show.xml", 1.125, {}},
    {"hide.xml", 0.125, {.visible = false}},
    // 14 Blink: 2 blinks in 1 s, each a hidden half and a shown half.
    {"blink.xml", 0.125, {.visible = false}},
    {"blink.xml", 0.375, {}},
    {"blink.xml", 0.625, {.visible = false}},
    {"blink.xml", 1, {}},
    // 15, 16 FadeIn and FadeOut, and their reverses.
    {"fadein.xml", 0.25, {.opacity = 63.75f}},
    {"fadein-reverse.xml", 0.25, {.opacity = 191.25f}},
    {"fadeout.xml", 0.25, {.opacity = 191.25f}},
    {"fadeout-reverse.xml", 0.25, {.opacity = 63.75f}},
    // 17 Place at (810, 1440).
    {"place.xml", 0.125, {.position = {810, 1440}}},
    // 18 BezierTo: controls (0, 960), (1080, 960), end (540, 1440), from (540, 960).
    {"bezierto.xml", 0.5, {.position = {540, 1020}}},
    {"bezierto.xml", 1, {.position = {540, 1440}}},
    {"bezierto-reverse.xml", 0.5, {}},
    // 19 BezierBy: the same points as offsets (a fourth point is ignored); the reverse runs
    // the curve backwards.
    {"bezierby.xml", 0.5, {.position = {1012.5f, 1860}}},
    {"bezierby-reverse.xml", 0.5, {.position = {472.5f, 420}}},
    {"bezierby-reverse.xml", 1, {.position = {0, -480}}},
    // Two points: the missing end stays the zero point, not qmp (0, 0) = (0, 1920).
    {"bezierby-two-points.xml", 1, {}},
    // 20 SkewTo; reversed it yields nothing and the place after it runs at once.
    {"skewto.xml", 0.5, {.skewX = 15, .skewY = 5}},
    {"skewto-reverse.xml", 0.125, {.position = {540, 1440}}},
    // 21 SkewBy and its reverse.
    {"skewby.xml", 0.5, {.skewX = 15, .skewY = 5}},
    {"skewby-reverse.xml", 0.5, {.skewX = -15, .skewY = -5}},
    // 22 JumpTo (810, 960), 100 high, 1 jump; reversed a jump by (-810, -960).
    {"jumpto.xml", 0.5, {.position = {675, 1060}}},
    {"jumpto.xml", 1, {.position = {810, 960}}},
    {"jumpto-reverse.xml", 0.5, {.position = {135, 580}}},
    // 23 JumpBy (270, 0), 100 high, 2 jumps: at the top of the first hop after 0.25 s.
    {"jumpby.xml", 0.25, {.position = {607.5f, 1060}}},
    {"jumpby-reverse.xml", 0.25, {.position = {472.5f, 1060}}},
    // 24-32 grid and tile effects, forwards and played backwards.
    {"fadeouttrtiles.xml", 0.625, {}, effect<eng::FadeOutTRTiles>(false, 1.0f, kTiles)},
    {"fadeouttrtiles-reverse.xml", 0.625, {}, effect<eng::FadeOutTRTiles>(true, 1.0f, kTiles)},
    {"fadeoutbltiles.xml", 0.625, {}, effect<eng::FadeOutBLTiles>(false, 1.0f, kTiles)},
    {"fadeoutbltiles-reverse.xml", 0.625, {}, effect<eng::FadeOutBLTiles>(true, 1.0f, kTiles)},
    {"fadeoutuptiles.xml", 0.625, {}, effect<eng::FadeOutUpTiles>(false, 1.0f, kTiles)},
    {"fadeoutuptiles-reverse.xml", 0.625, {}, effect<eng::FadeOutUpTiles>(true, 1.0f, kTiles)},
    {"fadeoutdowntiles.xml", 0.625, {}, effect<eng::FadeOutDownTiles>(false, 1.0f, kTiles)},
    {"fadeoutdowntiles-reverse.xml", 0.625, {}, effect<eng::FadeOutDownTiles>(true, 1.0f, kTiles)},
    {"turnofftiles.xml", 0.375, {}, effect<eng::TurnOffTiles>(false, 1.0f, kTiles, uint32_t{7})},
    {"turnofftiles-reverse.xml", 0.375, {}, effect<eng::TurnOffTiles>(true, 1.0f, kTiles, uint32_t{7})},
    {"splitrows.xml", 0.375, {}, effect<eng::SplitRows>(false, 1.0f, 5)},
    {"splitrows-reverse.xml", 0.375, {}, effect<eng::SplitRows>(true, 1.0f, 5)},
    {"splitcols.xml", 0.375, {}, effect<eng::SplitCols>(false, 1.0f, 3)},
    {"splitcols-reverse.xml", 0.375, {}, effect<eng::SplitCols>(true, 1.0f, 3)},
    {"pageturn3d.xml", 0.375, {}, effect<eng::PageTurn3D>(false, 1.0f, kTiles)},
    {"pageturn3d-reverse.xml", 0.375, {}, effect<eng::PageTurn3D>(true, 1.0f, kTiles)},
    {"waves3d.xml", 0.375, {}, effect<eng::Waves3D>(false, 1.0f, eng::GridSize{5, 4}, 2u, 30.0f)},
    {"waves3d-reverse.xml", 0.375, {}, effect<eng::Waves3D>(true, 1.0f, eng::GridSize{5, 4}, 2u, 30.0f)},
    // Nesting: a parallel group of a move and a delayed fade, then a loop of two skews.
    {"nested.xml", 0.75, {.position = {621, 960}, .opacity = 127.5f}},
    {"nested.xml", 1.25, {.position = {648, 960}, .opacity = 0, .skewX = 5}},
    {"nested.xml", 2.25, {.position = {648, 960}, .opacity = 0, .skewX = 5}},
    // Sequences in sequences and parallel groups in parallel groups run as written.
    {"nested-same-kind.xml", 0.5, {.position = {324, 960}}},
    {"nested-same-kind.xml", 2, {.position = {378, 960}, .opacity = 127.5f, .skewX = 20}},
    // A loop of a loop still only repeats the first child; the hide never runs.
    {"loop-of-loop.xml", 2.5, {.position = {810, 960}}},
    // Type names match in any letter case; an unknown type is skipped among its siblings,
    // and an unknown first child of the root gives way to the next one.
    {"case.xml", 0.5, {.position = {594, 960}}},
    {"unknown-type.xml", 0.5, {.position = {594, 960}}},
    {"first-unknown.xml", 0.5, {.visible = false}},
};

// Every vertex of the two meshes, and whether the first is distorted at all.
void expectSameMesh(eng::GridBase* actual, eng::GridBase* reference) {
    ASSERT_NE(actual, nullptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(actual->isActive());
    ASSERT_EQ(actual->getGridSize(), reference->getGridSize());
    const eng::GridSize size = actual->getGridSize();
    bool distorted = false;
    if (auto* tiles = dynamic_cast<eng::TiledGrid3D*>(actual)) {
        auto* expected = dynamic_cast<eng::TiledGrid3D*>(reference);
        ASSERT_NE(expected, nullptr);
        for (int i = 0; i < size.width; ++i)
            for (int j = 0; j < size.height; ++j) {
                EXPECT_EQ(tiles->getTile(i, j), expected->getTile(i, j)) << "tile " << i << ", " << j;
                distorted |= !(tiles->getTile(i, j) == tiles->getOriginalTile(i, j));
            }
    } else {
        auto* mesh = dynamic_cast<eng::Grid3D*>(actual);
        auto* expected = dynamic_cast<eng::Grid3D*>(reference);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(expected, nullptr);
        for (int i = 0; i <= size.width; ++i)
            for (int j = 0; j <= size.height; ++j) {
                EXPECT_EQ(mesh->getVertex(i, j), expected->getVertex(i, j)) << "vertex " << i << ", " << j;
                distorted |= !(mesh->getVertex(i, j) == mesh->getOriginalVertex(i, j));
            }
    }
    EXPECT_TRUE(distorted) << "the effect shows nothing at this time";
}

class ModifierActionTable : public ModifierStage, public testing::WithParamInterface<Row> {};

TEST_P(ModifierActionTable, SpriteStateAfterSteppingTheDirector) {
    const Row& row = GetParam();
    if (row.presetTag != eng::Action::kInvalidTag) sprite_->setTag(row.presetTag);
    eng::RefPtr<eng::FiniteTimeAction> action = CModifierActionBuilder::creatModifierFromXmlPath(
        modifierFile(row.file), sprite_.get(), kDesignWidth, kDesignHeight);
    ASSERT_NE(action, nullptr);
    sprite_->runAction(action.get());

    eng::RefPtr<eng::Sprite> reference;
    if (row.grid) {
        reference = addSprite();
        reference->runAction(row.grid());
    }
    stepTo(row.time);

    const State& e = row.expected;
    EXPECT_NEAR(sprite_->getPosition().x, e.position.x, 0.01f);
    EXPECT_NEAR(sprite_->getPosition().y, e.position.y, 0.01f);
    EXPECT_NEAR(sprite_->getRotation(), e.rotation, 0.01f);
    EXPECT_NEAR(sprite_->getScaleX(), e.scaleX, 1e-4f);
    EXPECT_NEAR(sprite_->getScaleY(), e.scaleY, 1e-4f);
    EXPECT_NEAR(sprite_->getOpacity(), e.opacity, 1.0f);
    EXPECT_EQ(sprite_->getColor(), e.colour);
    EXPECT_NEAR(sprite_->getSkewX(), e.skewX, 0.01f);
    EXPECT_NEAR(sprite_->getSkewY(), e.skewY, 0.01f);
    EXPECT_EQ(sprite_->isVisible(), e.visible);
    EXPECT_NEAR(sprite_->getAnchorPoint().x, e.anchor.x, 1e-5f);
    EXPECT_NEAR(sprite_->getAnchorPoint().y, e.anchor.y, 1e-5f);
    if (row.grid) expectSameMesh(sprite_->getGrid(), reference->getGrid());
}

INSTANTIATE_TEST_SUITE_P(EveryModifierType, ModifierActionTable, testing::ValuesIn(kRows));

using ModifierActions = ModifierStage;

TEST_F(ModifierActions, FilesThatYieldNoAction) {
    struct Case {
        std::string path;
        std::size_t errorLines;
    };
    const Case cases[] = {
        {"", 0},                               // no path
        {modifierFile("missing.xml"), 1},      // unreadable
        {modifierFile("no-modify.xml"), 1},    // parsed, but no "modify" element
        {modifierFile("root-only.xml"), 0},    // a root without children
        {modifierFile("colour-only.xml"), 0},  // a colour modifier adds nothing
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(CModifierActionBuilder::creatModifierFromXmlPath(c.path, sprite_.get(), 720, 1280), nullptr)
            << c.path;
        EXPECT_EQ(log.count("#### Error : "), c.errorLines) << c.path;
    }
}

TEST_F(ModifierActions, UnknownTypeLogsOneErrorAndTheRestStillBuilds) {
    testsupport::LogCapture log;
    eng::FiniteTimeAction* action = CModifierActionBuilder::creatModifierFromXmlPath(
        modifierFile("unknown-type.xml"), sprite_.get(), 720, 1280);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(log.count("#### Error : "), 1u);
    EXPECT_EQ(log.count("Bogusmodify"), 1u);
    EXPECT_FLOAT_EQ(action->getDuration(), 1);
}

TEST_F(ModifierActions, GeneralOutActionsGivesOneActionPerYieldingChildInOrder) {
    CModifierXml* tree = CModifierXml::create(false);
    ASSERT_TRUE(
        tree->loadDataFromBuffer("<modify><modify type=\"Hide\"/><modify type=\"Colormodify\"/>"
                                 "<modify type=\"nonsense\"/><modify type=\"SHOW\"/>"
                                 "<modify type=\"FadeIn\" pDuration=\"2\"/></modify>",
                                 ""));
    testsupport::LogCapture log;
    eng::Array* actions = CModifierActionBuilder::GeneralOutActions(tree, sprite_.get(), 720, 1280);
    ASSERT_EQ(actions->count(), 3u);
    EXPECT_NE(dynamic_cast<eng::Hide*>(actions->objectAtIndex(0)), nullptr);
    EXPECT_NE(dynamic_cast<eng::Show*>(actions->objectAtIndex(1)), nullptr);
    EXPECT_NE(dynamic_cast<eng::FadeIn*>(actions->objectAtIndex(2)), nullptr);
    EXPECT_EQ(log.count("#### Error : "), 1u);
    EXPECT_EQ(CModifierActionBuilder::GeneralOutActions(nullptr, nullptr, 0, 0)->count(), 0u);
}

TEST_F(ModifierActions, WithoutTargetRotationsAndScalesHaveNoAnchorStep) {
    struct Case {
        const char* file;
        std::function<bool(eng::Ref*)> isExpected;
        std::size_t count;
    };
    const Case cases[] = {
        {"rotation.xml", [](eng::Ref* a) { return dynamic_cast<eng::RotateBy*>(a) != nullptr; }, 1},
        {"scale.xml", [](eng::Ref* a) { return dynamic_cast<eng::ScaleTo*>(a) != nullptr; }, 1},
        // Reversed, the scale is nothing at all.
        {"scale-reverse.xml", nullptr, 0},
    };
    for (const Case& c : cases) {
        CModifierXml* tree = CModifierXml::create(false);
        ASSERT_TRUE(tree->loadDataFromFile(modifierFile(c.file), ""));
        eng::Array* actions = CModifierActionBuilder::GeneralOutActions(tree, nullptr, 0, 0);
        ASSERT_EQ(actions->count(), c.count) << c.file;
        if (c.count) {
            EXPECT_TRUE(c.isExpected(actions->objectAtIndex(0))) << c.file;
        }
    }
    // On the sprite: the rotation about its old anchor, which stays.
    auto* rotation =
        CModifierActionBuilder::creatModifierFromXmlPath(modifierFile("rotation.xml"), nullptr, 0, 0);
    ASSERT_NE(rotation, nullptr);
    sprite_->runAction(rotation);
    stepTo(0.5);
    EXPECT_FLOAT_EQ(sprite_->getRotation(), 180);
    EXPECT_EQ(sprite_->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite_->getPosition(), eng::Vec2(540, 960));
}

TEST_F(ModifierActions, AnchorStepMovesTheAnchorOnceAndKeepsTheNodeInPlace) {
    auto arguments = [this](const char* ax, const char* ay) {
        eng::Array* array = eng::Array::create();
        array->addObject(sprite_.get());
        for (const char* text : {ax, ay, "0.000000", "0.000000"}) array->addObject(eng::String::create(text));
        return array;
    };
    CModifierActionBuilder::onCallbackSetAnchorPoint(arguments("0.250000", "0.800000"));
    EXPECT_EQ(sprite_->getAnchorPoint(), eng::Vec2(0.25f, 0.8f));
    EXPECT_EQ(sprite_->getTag(), CModifierActionBuilder::kAnchorFixedTag);
    EXPECT_NEAR(sprite_->getPosition().x, 515, 1e-3f);
    EXPECT_NEAR(sprite_->getPosition().y, 975, 1e-3f);
    // The drawn content did not move: its bottom-left corner is still at (490, 935).
    const eng::Vec2 corner = sprite_->convertToWorldSpace(eng::Vec2(0, 0));
    EXPECT_NEAR(corner.x, 490, 1e-3f);
    EXPECT_NEAR(corner.y, 935, 1e-3f);

    // Fixed now: a second step changes nothing.
    CModifierActionBuilder::onCallbackSetAnchorPoint(arguments("1.000000", "0.000000"));
    EXPECT_EQ(sprite_->getAnchorPoint(), eng::Vec2(0.25f, 0.8f));
    EXPECT_NEAR(sprite_->getPosition().x, 515, 1e-3f);

    // Malformed arguments are refused with a log line.
    testsupport::LogCapture log;
    eng::Array* shortArray = eng::Array::create();
    shortArray->addObject(sprite_.get());
    CModifierActionBuilder::onCallbackSetAnchorPoint(shortArray);
    CModifierActionBuilder::onCallbackSetAnchorPoint(nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ModifierActions, AnchorStepOfAScaledSpriteShiftsByTheUnscaledAnchorChange) {
    // The step re-places the node by (anchor change) x content size whatever its scale, as
    // themes have always seen it: a sprite at scale 2 shows a small jump at its first turn.
    sprite_->setScale(2);
    auto* action =
        CModifierActionBuilder::creatModifierFromXmlPath(modifierFile("rotation.xml"), sprite_.get(), 0, 0);
    ASSERT_NE(action, nullptr);
    sprite_->runAction(action);
    stepTo(0.125);
    EXPECT_EQ(sprite_->getAnchorPoint(), eng::Vec2(0.25f, 0.8f));
    EXPECT_NEAR(sprite_->getPosition().x, 515, 1e-3f);
    EXPECT_NEAR(sprite_->getPosition().y, 975, 1e-3f);
}

TEST_F(ModifierActions, AnchorOfAnEmptySpriteIsTheMissingCentresAnchor) {
    sprite_->setContentSize(eng::Size(0, 0));
    auto* action =
        CModifierActionBuilder::creatModifierFromXmlPath(modifierFile("rotation.xml"), sprite_.get(), 0, 0);
    ASSERT_NE(action, nullptr);
    sprite_->runAction(action);
    stepTo(0.125);
    EXPECT_EQ(sprite_->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(sprite_->getPosition(), eng::Vec2(540, 960));
}

class GeneralModifierTest : public ModifierStage {
  protected:
    void SetUp() override {
        ModifierStage::SetUp();
        clickable_ = CQMSprite::create(testsupport::fixturePath("images/rgba8.png"));
        ASSERT_NE(clickable_, nullptr);
        clickable_->setPosition(eng::Vec2(540, 960));
        scene_->addChild(clickable_.get());
        director_->stepFrame(0);
    }
    void TearDown() override {
        clickable_ = nullptr;
        ModifierStage::TearDown();
    }
    eng::RefPtr<CQMSprite> clickable_;
};

TEST_F(GeneralModifierTest, RecordsAndRunsTheActionAndTheFrameAction) {
    eng::RefPtr<eng::FiniteTimeAction> frames = eng::DelayTime::create(10);
    ASSERT_TRUE(CModifierActionBuilder::GeneralModifier(modifierFile("moveby.xml"), clickable_.get(),
                                                        frames.get(), 720, 1280));
    ASSERT_NE(clickable_->getInitializingAction(), nullptr);
    EXPECT_EQ(clickable_->getInitializingFrameAction(), frames.get());
    EXPECT_EQ(clickable_->numberOfRunningActions(), 2u);
    stepTo(0.5);
    EXPECT_NEAR(clickable_->getPosition().x, 594, 0.01f);
    EXPECT_NEAR(clickable_->getPosition().y, 1440, 0.01f);
}

TEST_F(GeneralModifierTest, MissingFileRunsNothingNotEvenTheFrameAction) {
    eng::RefPtr<eng::FiniteTimeAction> frames = eng::DelayTime::create(10);
    testsupport::LogCapture log;
    EXPECT_FALSE(CModifierActionBuilder::GeneralModifier(modifierFile("missing.xml"), clickable_.get(),
                                                         frames.get(), 720, 1280));
    EXPECT_EQ(log.count("#### Error : "), 1u);
    EXPECT_EQ(clickable_->getInitializingAction(), nullptr);
    EXPECT_EQ(clickable_->getInitializingFrameAction(), nullptr);
    EXPECT_EQ(clickable_->numberOfRunningActions(), 0u);
    EXPECT_FALSE(CModifierActionBuilder::GeneralModifier(modifierFile("moveby.xml"), nullptr, nullptr, 0, 0));
}

TEST_F(GeneralModifierTest, ARotatingSpriteIsReleasedWithItsScene) {
    // The anchor step must not keep the sprite that keeps the step.
    clickable_ = nullptr;
    director_->stepFrame(0);
    const std::size_t baseline = eng::Ref::liveObjectCount();
    {
        eng::RefPtr<CQMSprite> sprite = CQMSprite::create(testsupport::fixturePath("images/rgba8.png"));
        ASSERT_NE(sprite, nullptr);
        scene_->addChild(sprite.get());
        ASSERT_TRUE(CModifierActionBuilder::GeneralModifier(modifierFile("rotation.xml"), sprite.get(),
                                                            nullptr, 720, 1280));
        stepTo(0.5);
        EXPECT_EQ(sprite->getTag(), CModifierActionBuilder::kAnchorFixedTag);
        sprite->removeFromParent();
    }
    director_->stepFrame(0);
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
}

TEST_F(ModifierActions, HostileValuesOfEveryTypeBuildAndRunWithoutHarm) {
    struct Values {
        const char* real;     // every float attribute
        const char* integer;  // every integer attribute, and the second of each pair
        bool loop;            // also repeated forever (not with rounds of a microsecond)
    };
    const Values values[] = {{"-5", "-2147483648", true},
                             {"1e39", "2147483647", true},
                             {"0", "0", true},
                             {"x", "1e9", true},
                             {"0.0000001", "99999999999", false}};
    const char* realNames[] = {"pDuration",  "pFromRotation", "pToScaleX", "pRotationCenterX", "pX",
                               "pFromAlpha", "pHeight",       "pSkewX",    "pAmplitude"};
    const char* integerNames[] = {"pToRotation", "pToScaleY", "pScaleCenterY", "pY",    "pToAlpha",
                                  "pTimes",      "pSeed",     "pLine",         "pWaves"};
    for (std::size_t kind = 0; kind < kSpriteModifierTypeCount; ++kind) {
        for (const Values& v : values) {
            const std::string f = v.real, n = v.integer;
            std::string leaf = std::string("<modify type=\"") + szSpriteModifierType[kind] + "\"";
            for (const char* name : realNames) leaf += std::string(" ") + name + "=\"" + f + "\"";
            for (const char* name : integerNames) leaf += std::string(" ") + name + "=\"" + n + "\"";
            leaf += " pSize=\"" + n + "," + f + "\" p3Points=\";," + f + ";" + n + ",,\" pReverse=\"true\">";
            leaf += "<point x=\"" + f + "\" y=\"" + n + "\"/><modify type=\"Hide\"/></modify>";
            const std::string loop = v.loop ? "<modify type=\"LoopEntitymodify\">" + leaf + "</modify>" : "";
            const std::string xml = "<modify>" + loop + leaf + "</modify>";
            SCOPED_TRACE(xml);
            CModifierXml* tree = CModifierXml::create(false);
            ASSERT_TRUE(tree->loadDataFromBuffer(xml, ""));
            eng::RefPtr<eng::Array> actions =
                CModifierActionBuilder::GeneralOutActions(tree, sprite_.get(), 720, 1280);
            for (const auto& action : *actions) sprite_->runAction(static_cast<eng::Action*>(action.get()));
            stepTo(0.375);
            sprite_->stopAllActions();
            director_->stepFrame(0);
        }
    }
}

}  // namespace
