// The emitter model stepped at fixed dt with a seeded random source: counts, positions in
// both modes against closed-form values, interpolation over life, position types, defaults.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::ParticleSystem;
using eng::RefPtr;
using eng::Vec2;

// The fixed seed makes the random draws repeat from run to run, so a failure can be reproduced.
// Emission rate and life still have their zero defaults here, and a caller has to set both before
// particles can appear and last.
RefPtr<ParticleSystem> makeSystem(unsigned int total) {
    RefPtr<ParticleSystem> system = ParticleSystem::createWithTotalParticles(total);
    system->setRandomSeed(1234);
    return system;
}

// Time advances in equal small updates, not one large one, because the counts and positions under
// test depend on what is carried from one update to the next.
void step(ParticleSystem& system, float dt, int steps) {
    for (int i = 0; i < steps; ++i) system.update(dt);
}

TEST(ParticleSystem, NewSystemHasTheDocumentedDefaults) {
    RefPtr<ParticleSystem> s = makeSystem(10);
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getTotalParticles(), 10u);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_EQ(s->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::Free);
    // With a zero rate a new system emits nothing although it is already active, so the other
    // tests set a rate before they step.
    EXPECT_EQ(s->getEmissionRate(), 0);
    EXPECT_EQ(s->getGravity(), Vec2{});
    EXPECT_EQ(s->getPosVar(), Vec2{});
    // The values are compared exactly because no update has run. A failure shows the wrong value
    // but not which getter gave it, since the loop adds no label.
    for (float value : {s->getSpeed(),
                        s->getSpeedVar(),
                        s->getAngle(),
                        s->getAngleVar(),
                        s->getLife(),
                        s->getLifeVar(),
                        s->getStartSize(),
                        s->getStartSizeVar(),
                        s->getEndSize(),
                        s->getEndSizeVar(),
                        s->getStartSpin(),
                        s->getStartSpinVar(),
                        s->getEndSpin(),
                        s->getEndSpinVar(),
                        s->getRadialAccel(),
                        s->getRadialAccelVar(),
                        s->getTangentialAccel(),
                        s->getTangentialAccelVar(),
                        s->getStartRadius(),
                        s->getStartRadiusVar(),
                        s->getEndRadius(),
                        s->getEndRadiusVar(),
                        s->getRotatePerSecond(),
                        s->getRotatePerSecondVar()})
        EXPECT_EQ(value, 0);
    // The extra parentheses are needed: the preprocessor would otherwise split the braced
    // initialiser at its commas and pass the macro too many arguments.
    EXPECT_EQ(s->getStartColor(), (eng::Color4F{1, 1, 1, 1}));
    EXPECT_EQ(s->getEndColor(), (eng::Color4F{1, 1, 1, 1}));
    EXPECT_EQ(s->getStartColorVar(), (eng::Color4F{0, 0, 0, 0}));
    EXPECT_EQ(s->getEndColorVar(), (eng::Color4F{0, 0, 0, 0}));
    EXPECT_EQ(s->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());
    EXPECT_FALSE(s->isBlendAdditive());
    EXPECT_FALSE(s->isOpacityModifyRGB());
    EXPECT_FALSE(s->isAutoRemoveOnFinish());
    EXPECT_EQ(s->getTexture(), nullptr);
}

TEST(ParticleSystem, AnEmptyCapacityEmitsNothingAndAHugeOneIsCapped) {
    // A capacity of zero must still give a usable object and not null, hence the ASSERT before it
    // is dereferenced.
    RefPtr<ParticleSystem> empty = ParticleSystem::createWithTotalParticles(0);
    ASSERT_TRUE(empty);
    empty->setEmissionRate(100);
    // A life of 1 outlasts the 0.5 s stepped below, so a count of 0 can only mean that nothing was
    // emitted, not that particles came and expired. At 100 per second, 50 would have been due.
    empty->setLife(1);
    step(*empty, 0.1f, 5);
    EXPECT_EQ(empty->getParticleCount(), 0u);
    RefPtr<ParticleSystem> big = ParticleSystem::createWithTotalParticles(10'000'000);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->getTotalParticles(), ParticleSystem::kMaxTotalParticles);
}

// One row of the counting table. The rows with a duration of -1 emit without end and so expect the
// system to be still active. Except in the row about life, life is 100, far beyond the 3 s of the
// longest run, so no particle expires and the count equals what was emitted.
struct CountCase {
    const char* name;
    float rate, dt;
    int steps;
    float life;
    unsigned int total;
    float duration;
    unsigned int expected;
    bool activeAfter;
};

TEST(ParticleSystem, CountsFollowRateTimeCapAndDuration) {
    // Some rows hinge on fractions. 7 per second at 0.25 s is 1.75 a step: carrying the remainder
    // gives 14 after 8 steps, while truncating each step would give 8. A duration of 0.75 at rate
    // 20 must give 15, although whole steps of 2 give 14 or 16, so the last step counts only its
    // part inside the duration. A rate of 1e30 asks for 1e29 particles, more than an integer can
    // hold, so the amount has to be limited before it is converted.
    const CountCase cases[] = {
        {"rate x time", 10, 0.1f, 10, 100, 1000, -1, 10, true},
        {"30 fps", 30, 1 / 30.0f, 30, 100, 1000, -1, 30, true},
        {"fractional per frame", 7, 0.25f, 8, 100, 1000, -1, 14, true},
        {"many per frame", 400, 0.05f, 5, 100, 1000, -1, 100, true},
        {"total cap", 100, 0.1f, 10, 100, 50, -1, 50, true},
        {"duration ends emission", 10, 0.1f, 30, 100, 1000, 1.0f, 10, false},
        {"duration not a multiple of dt", 20, 0.1f, 30, 100, 1000, 0.75f, 15, false},
        {"life limits the live count", 10, 0.1f, 20, 0.55f, 1000, -1, 5, true},
        {"zero rate", 0, 0.1f, 10, 100, 1000, -1, 0, true},
        {"absurd rate fills the system", 1e30f, 0.1f, 3, 100, 50, -1, 50, true},
        {"infinite rate fills the system", std::numeric_limits<float>::infinity(), 0.1f, 3, 100, 50, -1, 50,
         true},
    };
    for (const CountCase& c : cases) {
        RefPtr<ParticleSystem> s = makeSystem(c.total);
        s->setEmissionRate(c.rate);
        // In the row with life 0.55 one particle is born per 0.1 s step and is already 0.1 old
        // when that step ends. The live ages are then 0.1 to 0.5, which makes 5. The life lies
        // midway between two steps, so rounding in the summed time cannot shift the count.
        s->setLife(c.life);
        s->setDuration(c.duration);
        step(*s, c.dt, c.steps);
        // The row's name goes into the message because all rows share these two checks.
        EXPECT_EQ(s->getParticleCount(), c.expected) << c.name;
        EXPECT_EQ(s->isActive(), c.activeAfter) << c.name;
    }
}

TEST(ParticleSystem, FullSystemRefillsAtTheRateNotInABurst) {
    RefPtr<ParticleSystem> s = makeSystem(10);
    // The capacity stays at 10 while the limit drops to 3, which is what lets the limit be raised
    // again later in the test.
    s->setTotalParticles(3);
    s->setEmissionRate(10);
    s->setLife(100);
    step(*s, 0.1f, 10);
    EXPECT_EQ(s->getParticleCount(), 3u);
    EXPECT_TRUE(s->isFull());
    // Seven frames spent full owe nothing: room that opens fills at the rate, one per frame.
    s->setTotalParticles(10);
    // One step at rate 10 is worth one particle, so 3 becomes 4. Had the seven full frames been
    // saved up, eight would be due at once and the system would jump to its limit of 10.
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 4u);
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 5u);
}

TEST(ParticleSystem, StopLetsLiveParticlesRunOutAndResetStartsAfresh) {
    RefPtr<ParticleSystem> s = makeSystem(100);
    s->setEmissionRate(10);
    // With one birth per step, the ages after ten steps are 0.1, 0.2, 0.3 and 0.4, hence 4 alive.
    // As 0.45 falls between steps, rounding does not decide who survives.
    s->setLife(0.45f);
    step(*s, 0.1f, 10);
    EXPECT_EQ(s->getParticleCount(), 4u);
    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    // Stopping ends emission only. The four ages move on to 0.2 to 0.5, the oldest passes 0.45 and
    // nothing replaces it, which leaves 3.
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 3u);
    step(*s, 0.1f, 5);
    EXPECT_EQ(s->getParticleCount(), 0u);

    // Reset also has to make a stopped system active again. The three steps that follow cover 0.3
    // s, less than one life, so all three births are still alive.
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    step(*s, 0.1f, 3);
    EXPECT_EQ(s->getParticleCount(), 3u);
    // A reset drops what is alive and counts emission from zero again.
    s->resetSystem();
    EXPECT_EQ(s->getParticleCount(), 0u);
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 1u);
}

// Being finished takes two things: emission has ended and the last particle has died. The test
// looks at the parent link after the first and again after both, with the option off and on.
TEST(ParticleSystem, AutoRemoveTakesAFinishedSystemOffItsParent) {
    for (bool autoRemove : {false, true}) {
        RefPtr<eng::Node> parent = eng::Node::create();
        RefPtr<ParticleSystem> s = makeSystem(100);
        s->setEmissionRate(10);
        s->setLife(0.25f);
        s->setDuration(0.5f);
        s->setAutoRemoveOnFinish(autoRemove);
        parent->addChild(s);
        // Five steps use up the 0.5 s duration. With a life of 0.25 the particles aged 0.1 and 0.2
        // are still alive, so the system must stay on its parent even with the option on.
        step(*s, 0.1f, 5);
        EXPECT_FALSE(s->isActive());
        EXPECT_EQ(s->getParent(), parent.get()) << "still has live particles";
        // The parent may let go of the system partway through these steps. The local RefPtr keeps
        // it alive for the remaining updates and for the checks below.
        step(*s, 0.1f, 5);
        EXPECT_EQ(s->getParticleCount(), 0u);
        EXPECT_EQ(s->getParent() == nullptr, autoRemove);
        EXPECT_EQ(parent->getChildrenCount(), autoRemove ? 0u : 1u);
        // Draining at the end of each pass keeps objects whose release was deferred from lasting
        // into the next one.
        eng::AutoreleasePool::current().drain();
    }
}

// One particle emitted on the first step, zero variances: it has lived n·dt after n steps.
RefPtr<ParticleSystem> singleParticle(ParticleSystem::Mode mode) {
    // With a capacity of 1, index 0 is the same particle for as long as it lives. The rate of 1000
    // makes at least one particle due in the very first step, even at the shortest dt used here,
    // 0.01 s, where it gives 10.
    RefPtr<ParticleSystem> s = makeSystem(1);
    s->setEmitterMode(mode);
    s->setEmissionRate(1000);
    s->setLife(100);
    return s;
}

// The angle is in degrees, counter-clockwise from +x. Radial acceleration is used only in rows
// without gravity: gravity would bend the path, and the straight-line formula in the test would no
// longer hold.
struct GravityCase {
    float angle, speed;
    Vec2 gravity;
    float radialAccel;
};

TEST(ParticleSystem, GravityModeFollowsTheClosedForm) {
    const GravityCase cases[] = {
        {0, 100, {0, 0}, 0},  {90, 50, {0, 0}, 0},  {225, 80, {0, 0}, 0},   {30, 60, {0, -98}, 0},
        {90, 0, {10, 20}, 0}, {45, 40, {0, 0}, 30}, {180, 70, {0, 0}, -20},
    };
    // 120 steps make 2 s, and positions are compared every 30 steps, at 0.5, 1, 1.5 and 2 s.
    const float dt = 1 / 60.0f;
    for (const GravityCase& c : cases) {
        RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Gravity);
        s->setAngle(c.angle);
        s->setSpeed(c.speed);
        s->setGravity(c.gravity);
        s->setRadialAccel(c.radialAccel);
        for (int n = 1; n <= 120; ++n) {
            s->update(dt);
            if (n % 30) continue;
            const float t = n * dt;
            const float a = eng::degreesToRadians(c.angle);
            const Vec2 along{std::cos(a), std::sin(a)};
            // Radial acceleration acts along the line of flight (the particle starts at the emitter).
            const float s1 = c.speed * t + 0.5f * c.radialAccel * t * t;
            const Vec2 expected = along * s1 + c.gravity * (0.5f * t * t);
            // Stepping at dt lags the continuous curve by at most |acceleration|·t·dt.
            const float tolerance = (c.gravity.length() + std::fabs(c.radialAccel)) * t * dt * 1.01f + 1e-3f;
            const Vec2 actual = s->getParticles()[0].pos;
            EXPECT_NEAR(actual.x, expected.x, tolerance) << "angle " << c.angle << " t " << t;
            EXPECT_NEAR(actual.y, expected.y, tolerance) << "angle " << c.angle << " t " << t;
        }
    }
}

TEST(ParticleSystem, TangentialAccelerationTurnsAtRightAnglesToTheEmitter) {
    RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Gravity);
    // The particle needs an offset from the emitter, since at the centre there is no radius for a
    // tangent to be at right angles to.
    s->setSourcePosition(Vec2{10, 0});
    s->setSpeed(0);
    s->setTangentialAccel(40);
    // A single step is enough and keeps the sum exact: 40 x 0.1 = 4. After more steps the particle
    // would have moved and its tangent would have turned.
    s->update(0.1f);
    // From (10, 0) the tangent points up: the particle gains speed along +y only.
    const auto& p = s->getParticles()[0];
    EXPECT_NEAR(p.dir.x, 0, 1e-5);
    EXPECT_NEAR(p.dir.y, 4, 1e-5);
}

struct RadiusCase {
    float angle, startRadius, endRadius, rotatePerSecond, life;
};

TEST(ParticleSystem, RadiusModeFollowsTheClosedForm) {
    const RadiusCase cases[] = {
        {0, 100, 0, 90, 4},
        {90, 50, 150, -45, 2},
        {200, 80, ParticleSystem::kStartRadiusEqualToEndRadius, 360, 3},
        {-30, 10, 60, 0, 1.5f},
    };
    const float dt = 0.05f;
    for (const RadiusCase& c : cases) {
        RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Radius);
        s->setLife(c.life);
        s->setAngle(c.angle);
        s->setStartRadius(c.startRadius);
        s->setEndRadius(c.endRadius);
        s->setRotatePerSecond(c.rotatePerSecond);
        // Stops one step short of the end of life, so that index 0 still holds a live particle
        // when it is read. A life of 4 at 0.05 gives 80 - 1 = 79 steps.
        const int steps = static_cast<int>(c.life / dt) - 1;
        for (int n = 1; n <= steps; ++n) {
            s->update(dt);
            const float t = n * dt;
            // The special end value means that the radius stays at its start, so it must be
            // replaced before the interpolation and not used as a length.
            const float endRadius =
                c.endRadius == ParticleSystem::kStartRadiusEqualToEndRadius ? c.startRadius : c.endRadius;
            // For the row 90, 50, 150, -45 with life 2, t = 1 gives a radius of 100 and an angle
            // of 45 degrees, so the expected position is about (-70.7, -70.7).
            const float radius = c.startRadius + (endRadius - c.startRadius) * t / c.life;
            const float angle = eng::degreesToRadians(c.angle + c.rotatePerSecond * t);
            const Vec2 actual = s->getParticles()[0].pos;
            // Both components are negated: in this mode the particle sits on the side of the
            // emitter opposite to its angle. The tolerance grows with the start radius, 0.2 for a
            // radius of 100 and 0.02 for 10.
            ASSERT_NEAR(actual.x, -std::cos(angle) * radius, 2e-3f * c.startRadius) << c.angle << " t " << t;
            ASSERT_NEAR(actual.y, -std::sin(angle) * radius, 2e-3f * c.startRadius) << c.angle << " t " << t;
        }
    }
}

struct LifeCase {
    eng::Color4F start, end;
    float startSize, endSize, startSpin, endSpin, life;
};

TEST(ParticleSystem, ColourSizeAndSpinGoLinearlyOverLife) {
    const LifeCase cases[] = {
        {{1, 0.5f, 0, 1}, {0, 0.5f, 1, 0}, 10, 50, 0, 90, 2},
        {{0.2f, 0.4f, 0.6f, 0.8f}, {0.8f, 0.6f, 0.4f, 0.2f}, 64, 0, -30, 30, 1},
        {{1, 1, 1, 1}, {1, 1, 1, 1}, 32, ParticleSystem::kStartSizeEqualToEndSize, 45, 45, 0.5f},
    };
    const float dt = 0.05f;
    for (const LifeCase& c : cases) {
        RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Gravity);
        s->setLife(c.life);
        s->setStartColor(c.start);
        s->setEndColor(c.end);
        s->setStartSize(c.startSize);
        s->setEndSize(c.endSize);
        s->setStartSpin(c.startSpin);
        s->setEndSpin(c.endSpin);
        const int steps = static_cast<int>(c.life / dt) - 1;
        for (int n = 1; n <= steps; ++n) {
            s->update(dt);
            // Fraction of life used, from 0 to just under 1. In the first row, life 2, t = 1 gives
            // 0.5: red 0.5, size 30 and rotation 45.
            const float f = n * dt / c.life;
            const auto& p = s->getParticles()[0];
            const float endSize =
                c.endSize == ParticleSystem::kStartSizeEqualToEndSize ? c.startSize : c.endSize;
            ASSERT_NEAR(p.color.r, c.start.r + (c.end.r - c.start.r) * f, 1e-4f);
            ASSERT_NEAR(p.color.g, c.start.g + (c.end.g - c.start.g) * f, 1e-4f);
            ASSERT_NEAR(p.color.b, c.start.b + (c.end.b - c.start.b) * f, 1e-4f);
            ASSERT_NEAR(p.color.a, c.start.a + (c.end.a - c.start.a) * f, 1e-4f);
            ASSERT_NEAR(p.size, c.startSize + (endSize - c.startSize) * f, 1e-3f);
            ASSERT_NEAR(p.rotation, c.startSpin + (c.endSpin - c.startSpin) * f, 1e-3f);
        }
        // The loop ended shortly before the end of life, and three more steps carry the particle
        // well past it. The count is 0 despite the rate of 1000, so a place freed by a death is
        // not refilled within the same update.
        s->update(dt * 3);
        EXPECT_EQ(s->getParticleCount(), 0u) << "dies at the end of its life";
    }
}

TEST(ParticleSystem, VariancesSpreadWithinTheirRangeAndASeedRepeats) {
    auto configure = [](ParticleSystem& s, uint64_t seed) {
        s.setRandomSeed(seed);
        // Multiplied by the 1/1024 s step this gives exactly 200, the full capacity, with no
        // rounding because 1024 is a power of two.
        s.setEmissionRate(200 * 1024);
        s.setLife(10);
        s.setLifeVar(2);
        s.setSpeed(100);
        s.setSpeedVar(20);
        s.setStartSize(30);
        s.setStartSizeVar(10);
        s.setStartColor({0.5f, 0.5f, 0.5f, 0.5f});
        s.setStartColorVar({0.25f, 0.25f, 0.25f, 0.25f});
        s.setPosVar(Vec2{40, 5});
        s.setAngle(90);
        s.setAngleVar(30);
    };
    RefPtr<ParticleSystem> a = ParticleSystem::createWithTotalParticles(200);
    RefPtr<ParticleSystem> b = ParticleSystem::createWithTotalParticles(200);
    RefPtr<ParticleSystem> c = ParticleSystem::createWithTotalParticles(200);
    // Two systems share a seed and the third differs in nothing else, so a difference between them
    // can only come from the seed.
    configure(*a, 7);
    configure(*b, 7);
    configure(*c, 8);
    // All 200 are born in one short step, so they barely age before being checked.
    a->update(1 / 1024.0f);
    b->update(1 / 1024.0f);
    c->update(1 / 1024.0f);
    ASSERT_EQ(a->getParticleCount(), 200u);
    float minSize = 1e9f, maxSize = -1e9f;
    bool differs = false;
    for (unsigned int i = 0; i < a->getParticleCount(); ++i) {
        const auto& p = a->getParticles()[i];
        const auto& q = b->getParticles()[i];
        // Exact equality is intended: the same seed, settings and step must repeat the same
        // arithmetic, not just come close.
        EXPECT_EQ(p.pos, q.pos);
        EXPECT_EQ(p.size, q.size);
        EXPECT_EQ(p.timeToLive, q.timeToLive);
        // One differing position is enough. Single particles may coincide, so this is gathered
        // over the loop and checked once after it.
        differs = differs || !(p.pos == c->getParticles()[i].pos);
        minSize = std::min(minSize, p.size);
        maxSize = std::max(maxSize, p.size);
        // The step has already taken 1/1024 s, about 0.00098, from each life. A particle born with
        // the minimum of 8 is left with about 7.99902, which the 1e-3 margin just admits.
        EXPECT_GE(p.timeToLive, 8 - 1e-3f);
        EXPECT_LE(p.timeToLive, 12 + 1e-3f);
        const float speed = p.dir.length();
        EXPECT_GE(speed, 80 - 1e-3f);
        EXPECT_LE(speed, 120 + 1e-3f);
        // The range of 90 plus or minus 30 stays clear of the point where an angle wraps round, so
        // plain comparisons are enough.
        const float angle = eng::radiansToDegrees(p.dir.angle());
        EXPECT_GE(angle, 60 - 1e-3f);
        EXPECT_LE(angle, 120 + 1e-3f);
        EXPECT_GE(p.color.a, 0.25f - 1e-5f);
        EXPECT_LE(p.color.a, 0.75f + 1e-5f);
    }
    EXPECT_TRUE(differs) << "another seed gives other particles";
    EXPECT_GE(minSize, 20 - 1e-3f);
    EXPECT_LE(maxSize, 40 + 1e-3f);
    // The full range is 20 wide, from 20 to 40. This bound catches a variance that is ignored or
    // only half applied, which the range checks above would let through.
    EXPECT_GT(maxSize - minSize, 15) << "sizes spread over most of the range";
}

struct PositionTypeCase {
    ParticleSystem::PositionType type;
    // Offset of the particle as drawn (node space) after moving the emitter, then its parent, by +50 in x.
    float afterEmitterMove, afterParentMove;
};

// The emitter starts at 120 in world x and the particle is born there. Moving the emitter puts it
// at 170, and moving the parent puts it at 220. A Free particle stays at 120 and reads -50, then
// -100. A Relative one is carried along by the parent and stays at -50. A Grouped one follows both
// and stays at 0.
TEST(ParticleSystem, PositionTypesDecideWhatParticlesFollow) {
    const PositionTypeCase cases[] = {
        {ParticleSystem::PositionType::Free, -50, -100},
        {ParticleSystem::PositionType::Relative, -50, -50},
        {ParticleSystem::PositionType::Grouped, 0, 0},
    };
    for (const PositionTypeCase& c : cases) {
        RefPtr<eng::Node> parent = eng::Node::create();
        parent->setPosition(Vec2{100, 100});
        RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Gravity);
        s->setPositionType(c.type);
        s->setPosition(Vec2{20, 30});
        parent->addChild(s);
        // Both nodes are placed and linked before this update, because the particle's birth place
        // depends on where the emitter is when it is emitted.
        s->update(0.1f);
        const auto& p = s->getParticles()[0];
        EXPECT_EQ(s->particlePositionInNodeSpace(p), Vec2{}) << static_cast<int>(c.type);
        s->setPosition(Vec2{70, 30});
        EXPECT_NEAR(s->particlePositionInNodeSpace(p).x, c.afterEmitterMove, 1e-3f)
            << static_cast<int>(c.type);
        parent->setPosition(Vec2{150, 100});
        EXPECT_NEAR(s->particlePositionInNodeSpace(p).x, c.afterParentMove, 1e-3f)
            << static_cast<int>(c.type);
        EXPECT_NEAR(s->particlePositionInNodeSpace(p).y, 0, 1e-3f);
    }
}

TEST(ParticleSystem, FreeParticlesStayPutInTheWorldUnderAScaledEmitter) {
    RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Gravity);
    // The system has no parent, so its own position is its world position and the scale is the
    // only conversion between the two spaces.
    s->setScale(5);
    s->setPosition(Vec2{10, 10});
    s->update(0.1f);
    s->setPosition(Vec2{60, 10});
    // 50 world points are 10 of the system's own (scaled) points.
    EXPECT_NEAR(s->particlePositionInNodeSpace(s->getParticles()[0]).x, -10, 1e-3f);
}

TEST(ParticleSystem, RotationIsDirTurnsParticlesAlongTheirFlight) {
    RefPtr<ParticleSystem> s = singleParticle(ParticleSystem::Mode::Gravity);
    s->setRotationIsDir(true);
    s->setAngle(30);
    // The speed must not be zero, since the rotation is taken from the direction of flight.
    s->setSpeed(10);
    s->update(0.01f);
    // Spin is clockwise, angles counter-clockwise.
    EXPECT_NEAR(s->getParticles()[0].rotation, -30, 1e-3f);
}

TEST(ParticleSystem, AdditiveShortcutSetsAndRestoresTheBlend) {
    RefPtr<ParticleSystem> s = makeSystem(1);
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_EQ(s->getBlendFunc(), (eng::BlendFunc{eng::kBlendSrcAlpha, eng::kBlendOne}));
    // Switching off has to bring back the default blend, not merely clear a flag, so the blend
    // function is checked as well.
    s->setBlendAdditive(false);
    EXPECT_FALSE(s->isBlendAdditive());
    EXPECT_EQ(s->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());
}

TEST(ParticleSystem, TotalParticlesStaysWithinTheCapacity) {
    RefPtr<ParticleSystem> s = makeSystem(10);
    s->setEmissionRate(1000);
    s->setLife(10);
    // 100 particles are due in this step but only 10 fit, so the system is full before the limit
    // is changed.
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 10u);
    // Lowering the limit drops the surplus live particles at once, without waiting for an update.
    s->setTotalParticles(4);
    EXPECT_EQ(s->getParticleCount(), 4u);
    // The request is held to the capacity of 10 given at creation, not to the limit of 4 set just
    // before.
    s->setTotalParticles(50);
    EXPECT_EQ(s->getTotalParticles(), 10u);
}

}  // namespace
