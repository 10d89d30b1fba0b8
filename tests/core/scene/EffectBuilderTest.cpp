// The effect builder: every initializer, modifier and emitter shape of an effect file as a row
// of settings of the resulting particle system, the failures that build nothing, and a seeded
// system stepped to a fixed time against closed-form values.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Mode = eng::ParticleSystem::Mode;

// What a system built from an effect file shows, starting from the builder's base settings.
struct Settings {
    // A row that sets only one of the pair still checks the other: "m-offcamera" expects life 14
    // with the spread of 3 kept, while "later-wins" has to clear the spread to 0 itself.
    float life = 20, lifeVar = 3;
    // No row changes the mode, so every fixture in the table must leave the system in gravity
    // mode.
    Mode mode = Mode::Gravity;
    float radialAccel = 0, tangentialAccel = 0;
    // The gravity vector stays zero in every row, even for "gravity", whose effect shows as an
    // emission angle of −90 instead.
    eng::Vec2 gravity{0, 0};
    float angle = 0, angleVar = 0, speed = 0, speedVar = 0;
    eng::Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    eng::Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
    // Start and end are absolute angles: "m-rotation" goes from 15 to 375, one full turn over a
    // particle's life.
    float startSpin = 0, startSpinVar = 0, endSpin = 0;
    // Expected sizes are a factor times the particle width: "m-scale" goes from 0.25 × 16 = 4 to 2
    // × 16 = 32. A file that sets no scale keeps size 0.
    float startSize = 0, startSizeVar = 0, endSize = 0;
    eng::Vec2 posVar{0, 0};
};

// One fixture directory and the settings it changes. The function edits a fresh Settings, so a row
// names only the differences and every other field is still checked against its base value.
struct Row {
    const char* effect;
    std::function<void(Settings&)> expect;
};

// The helper's own lines are the same for every colour, so "what" tells in a failure message which
// of them was wrong.
void expectColour(const eng::Color4F& actual, const eng::Color4F& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6) << what;
}

// Compares all fields of Settings, not just those a row changed, so an item that alters a setting
// outside its own job fails too. The checks are non-fatal, and one run reports every mismatch of a
// row.
void expectSettings(const eng::ParticleSystemQuad& system, const Settings& s) {
    EXPECT_FLOAT_EQ(system.getLife(), s.life);
    EXPECT_FLOAT_EQ(system.getLifeVar(), s.lifeVar);
    EXPECT_EQ(system.getEmitterMode(), s.mode);
    EXPECT_FLOAT_EQ(system.getRadialAccel(), s.radialAccel);
    EXPECT_FLOAT_EQ(system.getTangentialAccel(), s.tangentialAccel);
    // The acceleration variances have no field in Settings because they are zero for every row,
    // including "acceleration", which sets only the base values.
    EXPECT_FLOAT_EQ(system.getRadialAccelVar(), 0);
    EXPECT_FLOAT_EQ(system.getTangentialAccelVar(), 0);
    EXPECT_FLOAT_EQ(system.getGravity().x, s.gravity.x);
    EXPECT_FLOAT_EQ(system.getGravity().y, s.gravity.y);
    EXPECT_FLOAT_EQ(system.getAngle(), s.angle);
    EXPECT_FLOAT_EQ(system.getAngleVar(), s.angleVar);
    EXPECT_FLOAT_EQ(system.getSpeed(), s.speed);
    EXPECT_FLOAT_EQ(system.getSpeedVar(), s.speedVar);
    expectColour(system.getStartColor(), s.startColor, "start colour");
    expectColour(system.getStartColorVar(), s.startColorVar, "start colour variance");
    expectColour(system.getEndColor(), s.endColor, "end colour");
    expectColour(system.getEndColorVar(), s.endColorVar, "end colour variance");
    EXPECT_FLOAT_EQ(system.getStartSpin(), s.startSpin);
    EXPECT_FLOAT_EQ(system.getStartSpinVar(), s.startSpinVar);
    EXPECT_FLOAT_EQ(system.getEndSpin(), s.endSpin);
    EXPECT_FLOAT_EQ(system.getStartSize(), s.startSize);
    EXPECT_FLOAT_EQ(system.getStartSizeVar(), s.startSizeVar);
    EXPECT_FLOAT_EQ(system.getEndSize(), s.endSize);
    EXPECT_FLOAT_EQ(system.getPosVar().x, s.posVar.x);
    EXPECT_FLOAT_EQ(system.getPosVar().y, s.posVar.y);
}

// The particle "width" of every builder fixture.
constexpr float kW = 16;

// The rows with an empty function expect exactly the base settings: what their files contain must
// neither change a compared setting nor stop the build.
const Row kRows[] = {
    {"plain", [](Settings&) {}},
    {"blend", [](Settings&) {}},
    {"unknown", [](Settings&) {}},
    {"misspelled", [](Settings&) {}},
    {"expire", [](Settings& s) { s.life = 4, s.lifeVar = 2; }},
    {"acceleration", [](Settings& s) { s.radialAccel = 20, s.tangentialAccel = -2; }},
    {"alpha",
     [](Settings& s) {
         // Each colour channel spans 0 to 1 and alpha spans 0.2 to 0.6. Only the start colour
         // changes; the end colour stays opaque white.
         s.startColor = {0.5f, 0.5f, 0.5f, 0.4f};
         s.startColorVar = {0.5f, 0.5f, 0.5f, 0.2f};
     }},
    // A fresh builder's alpha is 1 with no spread.
    {"color",
     [](Settings& s) {
         // Mean and spread of each channel's range: red 0.2 to 0.8, green 0.1 to 0.3, blue 0 to 1.
         s.startColor = {0.5f, 0.2f, 0.5f, 1};
         s.startColorVar = {0.3f, 0.1f, 0.5f, 0};
     }},
    {"gravity", [](Settings& s) { s.angle = -90; }},
    {"rotation", [](Settings& s) { s.startSpin = 30, s.startSpinVar = 60; }},
    {"scale", [](Settings& s) { s.startSize = kW, s.startSizeVar = kW * 0.5f; }},
    // Corner angles 0, 0, −45, −90 and speeds 0, 100, 100, 141: angle −45 ± 45, speed 70 ± 70.
    {"velocity", [](Settings& s) { s.angle = -45, s.angleVar = 45, s.speed = 70, s.speedVar = 70; }},
    // Upwards in the file is up on screen: corners 108, 123, 71, 56 degrees and speeds 63, 36.
    {"velocity-up", [](Settings& s) { s.angle = 89, s.angleVar = 34, s.speed = 49, s.speedVar = 49; }},
    {"m-alpha",
     [](Settings& s) {
         s.startColor = {1, 1, 1, 0.9f};
         s.endColor = {1, 1, 1, 0.1f};
     }},
    {"m-color",
     [](Settings& s) {
         s.startColor = {1, 0.5f, 0, 1};
         s.endColor = {0, 0.25f, 1, 1};
     }},
    {"m-offcamera", [](Settings& s) { s.life = 14; }},
    {"m-rotation", [](Settings& s) { s.startSpin = 15, s.endSpin = 375; }},
    {"m-scale", [](Settings& s) { s.startSize = 0.25f * kW, s.endSize = 2 * kW; }},
    // The alpha item resets the colour to grey with full spread.
    {"alpha-after-color",
     [](Settings& s) {
         s.startColor = {0.5f, 0.5f, 0.5f, 0.75f};
         s.startColorVar = {0.5f, 0.5f, 0.5f, 0.25f};
     }},
    {"later-wins", [](Settings& s) { s.life = 14, s.lifeVar = 0; }},
    {"circle",
     [](Settings& s) {
         // The emitter shapes differ from the base only in posVar: a circle gives both axes the
         // same value, while the rectangle's 120 by 60 and its outline's 8 by 4 both keep a 2 to 1
         // ratio.
         s.posVar = {40, 40};
     }},
    {"circle-outline",
     [](Settings& s) {
         s.posVar = {12, 12};
     }},
    {"rectangle",
     [](Settings& s) {
         s.posVar = {120, 60};
     }},
    {"rectangle-outline",
     [](Settings& s) {
         s.posVar = {8, 4};
     }},
};

class EffectBuilder : public testsupport::SceneFixture {
  protected:
    // The system built from one builder fixture into the effects list (nullptr when none).
    eng::ParticleSystemQuad* build(COrinSence& layer, const std::string& name, bool intoDecorations = false) {
        // The trailing slash is needed because "eff.xml" is appended directly.
        const std::string dir = testsupport::fixturePath("effects/builder/" + name) + "/";
        // The search directory is set through a static call, not on the layer, so each build sets
        // it again before the file is read.
        COrinSence::useSearchDirectory(dir);
        // Returning here keeps a failed build from handing back an older system when the layer
        // already holds one.
        if (!layer.BuildEffects(dir + "eff.xml", intoDecorations)) return nullptr;
        eng::Array* list = intoDecorations ? layer.getDecorations() : layer.getEffects();
        // The newest system is the last in the list, which matters when one layer builds twice.
        // The pointer is borrowed from the list, so the caller keeps the layer alive while using
        // it.
        return dynamic_cast<eng::ParticleSystemQuad*>(list->lastObject());
    }
};

TEST_F(EffectBuilder, EveryInitializerModifierAndEmitterShape) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.effect);
        // A layer for each row, because alpha values persist in the builder: with a shared one,
        // the 0.4 ± 0.2 of "alpha" would reach "color", which expects 1 ± 0.
        eng::RefPtr<COrinSence> layer = COrinSence::create();
        eng::ParticleSystemQuad* system = build(*layer, row.effect);
        ASSERT_NE(system, nullptr);
        Settings expected;
        row.expect(expected);
        expectSettings(*system, expected);

        // What every effect file gives: capacity "maxRate", rate "maxCount", emitting for ever at
        // the emitter's fractions of the screen, with its picture and opacity not touching RGB.
        EXPECT_EQ(system->getTotalParticles(), 100u);
        EXPECT_FLOAT_EQ(system->getEmissionRate(), 30);
        EXPECT_FLOAT_EQ(system->getDuration(), -1);
        EXPECT_NE(system->getTexture(), nullptr);
        EXPECT_FALSE(system->isOpacityModifyRGB());
        const eng::Vec2 position = qmp(0.25f, 0.75f);
        EXPECT_FLOAT_EQ(system->getPosition().x, position.x);
        EXPECT_FLOAT_EQ(system->getPosition().y, position.y);
        EXPECT_EQ(layer->getEffects()->count(), 1u);
        EXPECT_EQ(layer->getDecorations()->count(), 0u);
    }
}

TEST_F(EffectBuilder, IntoDecorationsGoesToTheDecorationsList) {
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    ASSERT_NE(build(*layer, "plain", true), nullptr);
    EXPECT_EQ(layer->getDecorations()->count(), 1u);
    EXPECT_EQ(layer->getEffects()->count(), 0u);
}

TEST_F(EffectBuilder, FilesThatBuildNothing) {
    for (const char* name :
         {"no-particle", "missing-picture", "escaping-picture", "empty", "does-not-exist"}) {
        SCOPED_TRACE(name);
        // Captured anew for each name, so the error of an earlier file cannot satisfy the check
        // for a later one.
        testsupport::LogCapture log;
        eng::RefPtr<COrinSence> layer = COrinSence::create();
        EXPECT_EQ(build(*layer, name), nullptr);
        // A null result alone would not prove this, since build() also returns null when the call
        // fails after adding something.
        EXPECT_EQ(layer->getEffects()->count(), 0u);
        EXPECT_TRUE(log.contains("#### Error : "));
    }
}

TEST_F(EffectBuilder, AlphaValuesCarryOverToTheNextEffectOfTheSameBuilder) {
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    ASSERT_NE(build(*layer, "sets-alpha"), nullptr);
    EXPECT_FLOAT_EQ(layer->m_fParticleAlphaMean, 0.3f);
    EXPECT_NEAR(layer->m_fParticleAlphaSpread, 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(layer->m_fParticleFromAlpha, 0.8f);
    EXPECT_FLOAT_EQ(layer->m_fParticleToAlpha, 0.3f);
    eng::ParticleSystemQuad* system = build(*layer, "uses-alpha");
    ASSERT_NE(system, nullptr);
    // The colour initializer took alpha 0.3 ± 0.1, the colour modifier 0.8 and 0.3.
    expectColour(system->getStartColor(), {0, 1, 0, 0.8f}, "start colour");
    // The modifier's 0.8 replaces the initializer's mean of 0.3, but the initializer's spread
    // remains, so the start alpha runs from 0.7 to 0.9.
    expectColour(system->getStartColorVar(), {0, 0, 0, 0.1f}, "start colour variance");
    expectColour(system->getEndColor(), {0, 0, 1, 0.3f}, "end colour");

    // A new builder starts again from alpha 1 with no spread.
    eng::RefPtr<COrinSence> fresh = COrinSence::create();
    system = build(*fresh, "uses-alpha");
    ASSERT_NE(system, nullptr);
    expectColour(system->getStartColor(), {0, 1, 0, 1}, "fresh start colour");
    expectColour(system->getStartColorVar(), {0, 0, 0, 0}, "fresh start colour variance");
    expectColour(system->getEndColor(), {0, 0, 1, 1}, "fresh end colour");
}

TEST_F(EffectBuilder, SeededSystemSteppedOneSecondMatchesClosedForm) {
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    eng::ParticleSystemQuad* system = build(*layer, "steady");
    ASSERT_NE(system, nullptr);
    // Seeded before the first update, so that the random speeds of the emitted particles repeat
    // from run to run.
    system->setRandomSeed(7);
    // Straight up (angle 90 ± 0), life 10 ± 0, size 16 → 0 and colour white → black over the life.
    EXPECT_FLOAT_EQ(system->getAngle(), 90);
    EXPECT_FLOAT_EQ(system->getAngleVar(), 0);
    constexpr float kDt = 0.1f;
    // Ten steps of 0.1 s emit three particles each, and with a life of 10 s none expires before
    // the count is taken.
    for (int i = 0; i < 10; ++i) system->update(kDt);

    // 30 per second for one second.
    ASSERT_EQ(system->getParticleCount(), 30u);
    for (unsigned int i = 0; i < system->getParticleCount(); ++i) {
        const eng::ParticleSystem::Particle& p = system->getParticles()[i];
        SCOPED_TRACE(i);
        // The fraction of life left. No particle is older than 1 s, so it is at least 0.9; the
        // bound of 0.89 leaves room for rounding.
        const float remaining = p.timeToLive / 10;
        EXPECT_GT(remaining, 0.89f);
        EXPECT_NEAR(p.pos.x, 0, 1e-3);
        EXPECT_GE(p.pos.y, 0);
        // Speed 50 ± 50 for at most the particle's age.
        EXPECT_LE(p.pos.y, 100 * (10 - p.timeToLive) + 1e-3);
        // Size and colour fall linearly with the life left: at 0.9 the size is 14.4 and the red
        // and green channels are 0.9.
        EXPECT_NEAR(p.size, 16 * remaining, 1e-3);
        EXPECT_NEAR(p.color.r, remaining, 1e-4);
        EXPECT_NEAR(p.color.g, remaining, 1e-4);
        EXPECT_NEAR(p.color.a, 1, 1e-6);
    }
}

}  // namespace
