// Particle definition files: every key read, the texture choice (file beside the definition,
// else the embedded picture), and broken files giving a log line and a clean result.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/particles/PropertyList.h"
#include "engine/particles/RandomSource.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::ParticleSystem;
using eng::ParticleSystemQuad;
using eng::RefPtr;
using eng::Vec2;

// These tests load particle systems from definition files and from dictionaries parsed in memory,
// then read the settings back through the getters. Loading goes from property list to dictionary
// to system, with the texture taken from a picture file or the embedded data and shared through
// the texture cache. That cache outlives a single test, so the fixture empties it each time. Log
// lines are captured before loading because they tell one kind of fault from another. The later
// tests feed in damaged, randomly altered and absurdly large input, and also step and draw what
// still loads.
std::string particleFile(const std::string& name) {
    return testsupport::fixturePath("particles/" + name);
}

// Gives each test an empty texture cache on top of the GL set-up. The cache is a singleton, so
// without this a picture loaded by an earlier test could be handed out again and hide a decoding
// fault.
class ParticleLoader : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        eng::TextureCache::getInstance().removeAllTextures();
    }
};

// Compares channel by channel, so a failure names the colour and shows which component is off.
void expectColour(const eng::Color4F& actual, const eng::Color4F& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

TEST_F(ParticleLoader, ReadsEveryGravityKey) {
    testsupport::LogCapture log;
    // The values in this file differ from one another nearly everywhere, so a key stored in the
    // wrong field shows up as a wrong number.
    RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::create(particleFile("every_key.plist"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(log.contains("lacks")) << "every standard key is present";
    EXPECT_EQ(s->getTotalParticles(), 123u);
    EXPECT_FLOAT_EQ(s->getDuration(), 7.5f);
    EXPECT_FLOAT_EQ(s->getAngle(), 33);
    EXPECT_FLOAT_EQ(s->getAngleVar(), 3);
    EXPECT_EQ(s->getBlendFunc(), (eng::BlendFunc{eng::kBlendOne, eng::kBlendOneMinusSrcAlpha}));
    expectColour(s->getStartColor(), {0.1f, 0.2f, 0.3f, 0.4f}, "start colour");
    expectColour(s->getStartColorVar(), {0.01f, 0.02f, 0.03f, 0.04f}, "start colour variance");
    expectColour(s->getEndColor(), {0.5f, 0.6f, 0.7f, 0.8f}, "finish colour");
    expectColour(s->getEndColorVar(), {0.05f, 0.06f, 0.07f, 0.08f}, "finish colour variance");
    EXPECT_FLOAT_EQ(s->getStartSize(), 21);
    EXPECT_FLOAT_EQ(s->getStartSizeVar(), 2);
    // The finish size must come back as the marker meaning "same as the start size", not as a size
    // in points.
    EXPECT_EQ(s->getEndSize(), ParticleSystem::kStartSizeEqualToEndSize);
    EXPECT_FLOAT_EQ(s->getEndSizeVar(), 4);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_EQ(s->getGravity(), (Vec2{-11, 12}));
    EXPECT_FLOAT_EQ(s->getLife(), 2.5f);
    EXPECT_FLOAT_EQ(s->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(s->getRadialAccel(), 13);
    EXPECT_FLOAT_EQ(s->getRadialAccelVar(), 1.3f);
    EXPECT_FLOAT_EQ(s->getTangentialAccel(), 14);
    EXPECT_FLOAT_EQ(s->getTangentialAccelVar(), 1.4f);
    EXPECT_FLOAT_EQ(s->getStartSpin(), 16);
    EXPECT_FLOAT_EQ(s->getStartSpinVar(), 1.6f);
    EXPECT_FLOAT_EQ(s->getEndSpin(), 17);
    EXPECT_FLOAT_EQ(s->getEndSpinVar(), 1.7f);
    EXPECT_EQ(s->getPosition(), (Vec2{18, 19}));
    EXPECT_EQ(s->getPosVar(), (Vec2{20, 21}));
    EXPECT_FLOAT_EQ(s->getSpeed(), 22);
    EXPECT_FLOAT_EQ(s->getSpeedVar(), 2.2f);
    // Deriving the rate from the count and the life would give 123 / 2.5 = 49.2, so 44 shows that
    // a rate given in the file takes precedence.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 44);
    EXPECT_EQ(s->getYCoordFlipped(), -1);
    EXPECT_TRUE(s->getRotationIsDir());
    // Radius keys belong to the other mode and are not applied.
    EXPECT_EQ(s->getStartRadius(), 0);
    // The picture beside the file (8×8 green) wins over the embedded 64×64 one.
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 8);
    // The size alone could match by chance; the source path proves which picture was taken.
    EXPECT_EQ(s->getTexture()->getSourceFile(), particleFile("every_key.png"));
}

TEST_F(ParticleLoader, ReadsEveryRadiusKeyAndDerivesTheRate) {
    testsupport::LogCapture log;
    RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::create(particleFile("radius_keys.plist"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_FLOAT_EQ(s->getStartRadius(), 55);
    EXPECT_FLOAT_EQ(s->getStartRadiusVar(), 5);
    EXPECT_FLOAT_EQ(s->getEndRadius(), 6);
    EXPECT_FLOAT_EQ(s->getEndRadiusVar(), 0.6f);
    EXPECT_FLOAT_EQ(s->getRotatePerSecond(), 15);
    EXPECT_FLOAT_EQ(s->getRotatePerSecondVar(), 1.5f);
    // No emissionRate: enough to keep the system full, 50 particles over a 4 s life.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 12.5f);
    EXPECT_EQ(s->getYCoordFlipped(), 1);
    // The file leaves out most standard keys: one line names them, and the system still runs.
    EXPECT_EQ(log.count("lacks"), 1u);
    EXPECT_TRUE(log.contains("startColorRed"));
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 64);
    // One second at 12.5 particles a second makes 12 whole particles due; the remaining half must
    // not be rounded up to a thirteenth.
    s->update(1);
    EXPECT_EQ(s->getParticleCount(), 12u);
}

// What a complete file should give: the side of its square picture, its mode, and its blending
// both as the raw factors and as the additive flag. In the table the flag is true exactly where
// the factors are source alpha and one.
struct EditorFile {
    const char* file;
    int textureSize;
    ParticleSystem::Mode mode;
    bool additive;
    eng::BlendFunc blend;
};

TEST_F(ParticleLoader, EditorFilesLoadWithTheirEmbeddedPictures) {
    const EditorFile cases[] = {
        {"fire_gravity.plist",
         64,
         ParticleSystem::Mode::Gravity,
         true,
         {eng::kBlendSrcAlpha, eng::kBlendOne}},
        {"galaxy_radius.plist",
         128,
         ParticleSystem::Mode::Radius,
         false,
         {eng::kBlendSrcAlpha, eng::kBlendOneMinusSrcAlpha}},
        {"smoke_png.plist",
         256,
         ParticleSystem::Mode::Gravity,
         false,
         {eng::kBlendOne, eng::kBlendOneMinusSrcAlpha}},
        {"large_tiff_be_lzw.plist",
         512,
         ParticleSystem::Mode::Gravity,
         true,
         {eng::kBlendSrcAlpha, eng::kBlendOne}},
        {"tiff_le_raw.plist",
         256,
         ParticleSystem::Mode::Gravity,
         true,
         {eng::kBlendSrcAlpha, eng::kBlendOne}},
    };
    for (const EditorFile& c : cases) {
        // Declared inside the loop so that the count of "lacks" lines belongs to this file alone.
        testsupport::LogCapture log;
        RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::create(particleFile(c.file));
        ASSERT_TRUE(s) << c.file;
        EXPECT_EQ(log.count("lacks"), 0u) << c.file;
        EXPECT_EQ(s->getEmitterMode(), c.mode) << c.file;
        EXPECT_EQ(s->isBlendAdditive(), c.additive) << c.file;
        EXPECT_EQ(s->getBlendFunc(), c.blend) << c.file;
        ASSERT_NE(s->getTexture(), nullptr) << c.file;
        EXPECT_EQ(s->getTexture()->getPixelsWide(), c.textureSize) << c.file;
        EXPECT_EQ(s->getTexture()->getPixelsHigh(), c.textureSize) << c.file;
        // Nothing on disk to come back from: after a context loss the embedded picture is
        // decoded again, so no copy of its pixels is kept beside the GL one.
        EXPECT_FALSE(s->getTexture()->hasKeptPixels()) << c.file;
        EXPECT_TRUE(s->getTexture()->hasRecreateFunction()) << c.file;
        // Seeding makes the second of simulation below (30 steps of 1/30 s) the same on each run.
        s->setRandomSeed(5);
        for (int i = 0; i < 30; ++i) s->update(1 / 30.0f);
        EXPECT_GT(s->getParticleCount(), 0u) << c.file;
    }
}

TEST_F(ParticleLoader, TheEmbeddedPictureIsDecodedOncePerFile) {
    RefPtr<ParticleSystemQuad> a = ParticleSystemQuad::create(particleFile("fire_gravity.plist"));
    RefPtr<ParticleSystemQuad> b = ParticleSystemQuad::create(particleFile("fire_gravity.plist"));
    // Both systems stay alive up to the comparison, so equal addresses mean one shared texture and
    // not memory reused after the first was freed.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), b->getTexture());
}

// The flag separates two kinds of fault: trouble with the picture or missing optional keys still
// gives a system, while an unreadable definition or one without maxParticles gives none. The log
// text is a fragment that must appear in either case.
struct BrokenFile {
    const char* file;
    bool created;
    const char* log;
};

TEST_F(ParticleLoader, BrokenFilesLogAndFailCleanlyOrRunWithoutTexture) {
    const BrokenFile cases[] = {
        {"bad_base64.plist", true, "not valid base64"},
        {"bad_gzip.plist", true, "does not inflate"},
        {"truncated_gzip.plist", true, "does not inflate"},
        {"bad_picture.plist", true, "does not decode"},
        {"no_texture.plist", true, "no texture"},
        {"escape/escape.plist", true, "no texture"},
        {"missing_keys.plist", true, "lacks"},
        {"no_max_particles.plist", false, "no maxParticles"},
        {"not_a_dict.plist", false, "not a dictionary"},
        {"key_without_value.plist", false, "without a value"},
        {"does_not_exist.plist", false, "not found"},
    };
    for (const BrokenFile& c : cases) {
        testsupport::LogCapture log;
        RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::create(particleFile(c.file));
        // The log is checked before leaving the round for a null system, so files that create
        // nothing must still explain themselves.
        EXPECT_EQ(static_cast<bool>(s), c.created) << c.file;
        EXPECT_TRUE(log.contains(c.log)) << c.file;
        if (!s) continue;
        // A system that still runs: it emits and ages, and draws nothing without a picture.
        for (int i = 0; i < 10; ++i) s->update(0.1f);
        // With no texture set, this draw call has to return without touching one.
        s->draw();
        // This file lacks other keys but does have a picture, which the next test checks, so it is
        // left out of the null check.
        if (std::string(c.file) != "missing_keys.plist") {
            EXPECT_EQ(s->getTexture(), nullptr) << c.file;
        }
    }
}

TEST_F(ParticleLoader, MissingKeysReadAsZeroAndTheSystemKeepsItselfFull) {
    RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::create(particleFile("missing_keys.plist"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTotalParticles(), 10u);
    EXPECT_EQ(s->getLife(), 0);
    // Without a usable duration the system runs endlessly instead of stopping at once.
    EXPECT_EQ(s->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Gravity);
    ASSERT_NE(s->getTexture(), nullptr);
}

TEST_F(ParticleLoader, MutatedFilesNeverCrash) {
    std::string original;
    // The file is read as raw text and altered before parsing, so the damage can reach the markup,
    // the numbers and the base64 alike.
    ASSERT_TRUE(eng::FileUtils::getInstance().readFile(particleFile("fire_gravity.plist"), original));
    // The fixed seed makes the 300 mutants the same on every run.
    eng::RandomSource random(99);
    testsupport::LogCapture quiet;
    int loaded = 0;
    for (int i = 0; i < 300; ++i) {
        std::string mutant = original;
        // Flip a few bytes anywhere (markup, numbers, picture data), or cut the file short.
        const int flips = 1 + static_cast<int>(random.nextUint() % 8);
        for (int f = 0; f < flips; ++f)
            mutant[random.nextUint() % mutant.size()] = static_cast<char>(random.nextUint());
        // Every fifth mutant, 60 of the 300, is also cut to a random length that may be 0, which
        // gives the parser an empty buffer.
        if (i % 5 == 0) mutant.resize(random.nextUint() % mutant.size());
        // Loads of one file share a texture, so each mutant gets a name of its own; under a common
        // name a later mutant could be given an earlier one's picture without its own being
        // decoded.
        const std::string name = "mutant-" + std::to_string(i) + ".plist";
        eng::Dictionary* dictionary = eng::PropertyList::dictionaryWithBuffer(mutant, name);
        // A null here or from the next call is an accepted outcome. What the test demands is that
        // parsing and loading return at all.
        if (!dictionary) continue;
        RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::createWithDictionary(*dictionary, name);
        if (!s) continue;
        ++loaded;
        for (int step = 0; step < 5; ++step) s->update(0.05f);
        s->visit();
        // Lets go of this round's autoreleased objects, which would otherwise pile up over
        // hundreds of parsed files. The system itself is held by the RefPtr and is not affected.
        eng::AutoreleasePool::current().drain();
    }
    eng::Renderer::getInstance().flush();
    // Guards against an empty success: if nearly every mutant were refused by the parser, the
    // stepping and drawing above would hardly run.
    EXPECT_GT(loaded, 10) << "some mutants still load";
}

TEST_F(ParticleLoader, AbsurdNumbersStayHarmless) {
    // 1e300 fits a double but is far beyond the largest float, about 3.4e38, so these numbers test
    // the narrowing as well as the arithmetic that follows.
    std::string xml = "<plist><dict>";
    // Every other value huge and negative; life and rate huge and positive so that particles live.
    const char* keys[] = {"angle",
                          "angleVariance",
                          "speed",
                          "speedVariance",
                          "gravityx",
                          "gravityy",
                          "radialAcceleration",
                          "tangentialAcceleration",
                          "startParticleSize",
                          "startParticleSizeVariance",
                          "finishParticleSize",
                          "rotationStart",
                          "rotationEnd",
                          "particleLifespanVariance",
                          "startColorRed",
                          "startColorVarianceRed",
                          "finishColorAlpha",
                          "sourcePositionVariancex"};
    // The sign follows the position in the list: even places are positive, odd ones negative, so
    // angle is 1e300 and angleVariance -1e300. A key inserted in the middle flips the sign of all
    // those after it.
    int i = 0;
    for (const char* key : keys)
        xml += std::string("<key>") + key + "</key><real>" + (i++ % 2 ? "-1e300" : "1e300") + "</real>";
    // These keys stay out of the alternation because each has an expected result below: the
    // particle count is capped, the emitter type falls back to gravity, and the blend factor is
    // reported as unknown.
    xml +=
        "<key>maxParticles</key><real>1e300</real><key>emitterType</key><real>1e20</real>"
        "<key>particleLifespan</key><real>1e300</real><key>emissionRate</key><real>1e300</real>"
        "<key>blendFuncSource</key><real>-1e20</real><key>duration</key><string>nan</string>"
        "</dict></plist>";
    // Must exist before the system is created, since the two warnings checked below are logged
    // while the dictionary is applied.
    testsupport::LogCapture log;
    eng::Dictionary* d = eng::PropertyList::dictionaryWithBuffer(xml, "absurd.plist");
    ASSERT_NE(d, nullptr);
    RefPtr<ParticleSystemQuad> s = ParticleSystemQuad::createWithDictionary(*d, "absurd.plist");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTotalParticles(), ParticleSystem::kMaxTotalParticles);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_EQ(s->getDuration(), ParticleSystem::kDurationInfinity) << "NaN reads as missing";
    EXPECT_TRUE(log.contains("unknown emitterType"));
    EXPECT_TRUE(log.contains("unknown blend function"));
    // The definition names no picture, and a system without a texture draws nothing, so one is set
    // here for the visit below to have particles to draw.
    s->setTexture(eng::TextureCache::getInstance().addImage(particleFile("every_key.png")));
    for (int step = 0; step < 3; ++step) s->update(0.1f);
    // Ensures the colour loop has many particles to look at; with none alive it would pass without
    // checking anything.
    EXPECT_GT(s->getParticleCount(), ParticleSystem::kMaxTotalParticles / 2);
    s->visit();
    eng::Renderer::getInstance().flush();
    for (unsigned int p = 0; p < s->getParticleCount(); ++p) {
        const eng::Color4F& c = s->getParticles()[p].color;
        // Written as a range test that must hold, this also catches NaN, for which both
        // comparisons are false. The red start value of 1e300 has to end up inside 0 to 1.
        for (float channel : {c.r, c.g, c.b, c.a}) ASSERT_TRUE(channel >= 0 && channel <= 1);
    }
}

}  // namespace
