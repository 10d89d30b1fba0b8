/*
 * Builds particle emitters from a particle count or a definition file, then emits, moves and ages
 * their particles frame by frame. Reading a definition fixes the capacity first, then fills in the
 * settings, and sets the texture last because that may change the blend. While the node is on
 * stage, update turns elapsed time into particles owed, fills free slots and steps the live ones.
 * Live particles are packed at the front of a fixed array, so a count alone tells which slots are
 * in use. Positions are stored relative to the emitter's place at emission and converted to the
 * node's current space on request.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/base/SceneBudget.h"
#include "engine/base/Value.h"
#include "engine/particles/PropertyList.h"
#include "engine/particles/detail/ParticleTextureLoader.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr const char* kTag = "ParticleSystem";
// Emission counts particles owed in double precision; this absorbs the rounding of summed
// frame times so that rate × time particles appear by time t, not one frame later.
constexpr double kEmitEpsilon = 1e-6;

// NaN (from absurd settings) counts as 0, so colours stay within range whatever comes in.
float clamp01(float v) {
    // The test is written as !(v > 0) because each comparison with NaN is false; v <= 0 would let
    // NaN through.
    return !(v > 0) ? 0 : v > 1 ? 1 : v;
}

Color4F spread(const Color4F& base, const Color4F& variance, RandomSource& random) {
    Color4F c;
    c.r = clamp01(base.r + variance.r * random.minus1To1());
    c.g = clamp01(base.g + variance.g * random.minus1To1());
    c.b = clamp01(base.b + variance.b * random.minus1To1());
    c.a = clamp01(base.a + variance.a * random.minus1To1());
    return c;
}

// --- Definition file reading -----------------------------------------------------------------

// Numbers may be written as <real>, <integer>, <string> or <true/>/<false/>.
bool numberFor(const Dictionary& dictionary, std::string_view key, double& value) {
    Ref* object = dictionary.objectForKey(key);
    if (!object) return false;
    if (auto* f = dynamic_cast<Float*>(object))
        value = f->getValue();
    else if (auto* i = dynamic_cast<Integer*>(object))
        value = i->getValue();
    else if (auto* b = dynamic_cast<Bool*>(object))
        value = b->getValue() ? 1 : 0;
    else if (auto* s = dynamic_cast<String*>(object))
        value = s->doubleValue();
    else
        return false;
    // An infinite or NaN number is treated like an absent key. The output may already be
    // overwritten at this point, so callers must go by the return value.
    if (!std::isfinite(value)) return false;
    // Far beyond any sensible setting, yet sums of such values stay finite.
    constexpr double kLimit = 1e30;
    // The limit also fits in a float, which keeps the callers' narrowing casts in range.
    value = std::clamp(value, -kLimit, kLimit);
    return true;
}

// Reads settings by key and gathers the names of missing standard ones, so that a poor file gives
// one log line instead of dozens. It keeps references to the dictionary and the name, so both must
// outlive it.
class DefinitionReader {
  public:
    DefinitionReader(const Dictionary& dictionary, const std::string& name)
        : dictionary_(dictionary), name_(name) {}

    // Keys every editor writes: a missing one reads as the fallback and is reported once.
    float standard(std::string_view key, float fallback = 0) {
        double value = 0;
        // A key whose value has an unusable type or is not finite also ends up in the missing
        // list.
        if (numberFor(dictionary_, key, value)) return static_cast<float>(value);
        if (!missing_.empty()) missing_ += ", ";
        missing_ += key;
        return fallback;
    }
    float optional(std::string_view key, float fallback = 0) const {
        double value = 0;
        return numberFor(dictionary_, key, value) ? static_cast<float>(value) : fallback;
    }
    // The first of two spellings that is present (editors differ on variance key names).
    float optionalEither(std::string_view key, std::string_view other, float fallback = 0) const {
        double value = 0;
        // The second key is looked up only if the first gives no usable number, so the first
        // spelling wins when both are present.
        if (numberFor(dictionary_, key, value) || numberFor(dictionary_, other, value))
            return static_cast<float>(value);
        return fallback;
    }
    bool has(std::string_view key) const {
        double value = 0;
        return numberFor(dictionary_, key, value);
    }
    Color4F colour(const char* prefix) {
        std::string p(prefix);
        // Braced initialisers are evaluated left to right, so missing channels are reported in the
        // order red, green, blue, alpha.
        return Color4F{standard(p + "Red"), standard(p + "Green"), standard(p + "Blue"),
                       standard(p + "Alpha")};
    }
    void reportMissing() const {
        if (!missing_.empty())
            ENG_LOG_WARN(kTag, "particle file %s lacks %s; using 0", name_.c_str(), missing_.c_str());
    }

  private:
    const Dictionary& dictionary_;
    const std::string& name_;
    std::string missing_;
};

// Enumerations stored as numbers: anything out of int range is simply an unknown value.
int enumValue(float value) {
    return saturatingCast<int>(value);
}

// Checks numbers from a file before they are cast to the unsigned factors of a BlendFunc; a
// negative or unlisted value is refused.
bool isBlendFactor(int factor) {
    switch (factor) {
        case kBlendZero:
        case kBlendOne:
        case kBlendSrcColor:
        case kBlendOneMinusSrcColor:
        case kBlendSrcAlpha:
        case kBlendOneMinusSrcAlpha:
        case kBlendDstAlpha:
        case kBlendOneMinusDstAlpha:
        case kBlendDstColor:
        case kBlendOneMinusDstColor:
        case kBlendSrcAlphaSaturate:
        case kBlendConstantColor:
        case kBlendOneMinusConstantColor:
        case kBlendConstantAlpha:
        case kBlendOneMinusConstantAlpha:
            return true;
        default:
            return false;
    }
}

}  // namespace

// --- Creation ----------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    auto* system = new ParticleSystem();
    // Until init succeeds nobody else has the pointer, so a failure can delete it directly. After
    // autorelease, a caller that wants to keep the system has to retain it or add it to a parent.
    if (!system->initWithTotalParticles(numberOfParticles)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    // A description without a capacity still gets a system (callers need not check): it emits nothing.
    if (numberOfParticles == 0)
        ENG_LOG_WARN(kTag, "a particle system with room for no particles emits nothing");
    // The cap keeps vertex indices within 16 bits: 16384 particles × 4 vertices = 65536, numbered
    // 0 to 65535.
    if (numberOfParticles > kMaxTotalParticles) {
        ENG_LOG_WARN(kTag, "%u particles requested; limited to %u", numberOfParticles, kMaxTotalParticles);
        numberOfParticles = kMaxTotalParticles;
    }
    // This is a virtual call, so a subclass can size its own buffers for the capped count and
    // refuse. The counts and the emission state are set only after it succeeds.
    if (!allocateParticles(numberOfParticles)) return false;
    totalParticles_ = numberOfParticles;
    particleCount_ = 0;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

bool ParticleSystem::allocateParticles(unsigned int capacity) {
    // Every slot is reset, so calling this again drops the old particles; pointers from
    // getParticles() may then dangle.
    particles_.assign(capacity, Particle{});
    allocatedParticles_ = capacity;
    return true;
}

// Changes the limit without touching storage, so it can be lowered and raised again up to the
// capacity. With a capacity of 100 and 80 alive, a total of 50 drops the particles in slots 50 to
// 79; a later 200 becomes 100.
void ParticleSystem::setTotalParticles(unsigned int total) {
    if (total > allocatedParticles_) {
        ENG_LOG_WARN(kTag, "total of %u particles above the capacity of %u; keeping %u", total,
                     allocatedParticles_, allocatedParticles_);
        total = allocatedParticles_;
    }
    totalParticles_ = total;
    if (particleCount_ > totalParticles_) particleCount_ = totalParticles_;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string path = FileUtils::getInstance().fullPathForFilename(plistFile);
    if (path.empty()) {
        ENG_LOG_ERROR(kTag, "particle file %s not found", plistFile.c_str());
        return false;
    }
    Dictionary* dictionary = PropertyList::dictionaryWithContentsOfFile(path);
    if (!dictionary) {
        ENG_LOG_ERROR(kTag, "cannot read particle file %s", path.c_str());
        return false;
    }
    return initWithDictionary(*dictionary, path);
}

bool ParticleSystem::initWithDictionary(const Dictionary& dictionary, const std::string& plistPath) {
    DefinitionReader read(dictionary, plistPath);
    double maxParticles = 0;
    // Read directly instead of through the reader, because a missing count rejects the file while
    // other settings have a fallback.
    if (!numberFor(dictionary, "maxParticles", maxParticles)) {
        ENG_LOG_ERROR(kTag, "particle file %s has no maxParticles", plistPath.c_str());
        return false;
    }
    // Written as a negation so that NaN would fail too. A fraction such as 0.5 is refused, as it
    // would leave no whole particle.
    if (!(maxParticles >= 1)) {
        ENG_LOG_ERROR(kTag, "particle file %s asks for %g particles", plistPath.c_str(), maxParticles);
        return false;
    }
    // One more than the cap lets initWithTotalParticles say that the file asked for too many.
    const auto total = saturatingCast<unsigned int>(std::min<double>(maxParticles, kMaxTotalParticles + 1.0));
    // The budget is charged before storage is allocated, and only for what will really be used: a
    // file asking for 50000 gives a total of 16385, is charged 16384, and is then capped to 16384
    // with a log line.
    if (!SceneBudget::spend(SceneBudget::Resource::Particles, std::min(total, kMaxTotalParticles),
                            "particle file " + plistPath))
        return false;
    if (!initWithTotalParticles(total)) return false;

    angle_ = read.standard("angle");
    angleVar_ = read.standard("angleVariance");
    duration_ = read.standard("duration", kDurationInfinity);
    // Any negative duration means endless; storing the one constant lets getDuration() be compared
    // with kDurationInfinity.
    if (duration_ < 0) duration_ = kDurationInfinity;

    int source = enumValue(read.optional("blendFuncSource", kBlendOne));
    int destination = enumValue(read.optional("blendFuncDestination", kBlendOneMinusSrcAlpha));
    // One of the two keys is enough to count as the file's own choice; the other factor then comes
    // from its fallback.
    bool blendGiven = read.has("blendFuncSource") || read.has("blendFuncDestination");
    if (!isBlendFactor(source) || !isBlendFactor(destination)) {
        ENG_LOG_WARN(kTag, "particle file %s has an unknown blend function %d, %d; using the default",
                     plistPath.c_str(), source, destination);
        // blendFunc_ keeps its earlier value here, and clearing the flag lets setTexture adapt it
        // to the picture.
        blendGiven = false;
    } else {
        blendFunc_ = BlendFunc{static_cast<uint32_t>(source), static_cast<uint32_t>(destination)};
    }

    startColor_ = read.colour("startColor");
    startColorVar_ = read.colour("startColorVariance");
    endColor_ = read.colour("finishColor");
    endColorVar_ = read.colour("finishColorVariance");

    startSize_ = read.standard("startParticleSize");
    startSizeVar_ = read.standard("startParticleSizeVariance");
    // A value of -1 passes through unchanged and is the marker that keeps the start size for the
    // whole life.
    endSize_ = read.standard("finishParticleSize");
    endSizeVar_ = read.standard("finishParticleSizeVariance");

    // The emitter's place is the node's position.
    setPosition(Vec2{read.standard("sourcePositionx"), read.standard("sourcePositiony")});
    posVar_ = Vec2{read.standard("sourcePositionVariancex"), read.standard("sourcePositionVariancey")};

    startSpin_ = read.standard("rotationStart");
    startSpinVar_ = read.standard("rotationStartVariance");
    endSpin_ = read.standard("rotationEnd");
    endSpinVar_ = read.standard("rotationEndVariance");

    // A missing type reads as 0, which is gravity mode.
    int type = enumValue(read.standard("emitterType"));
    if (type != static_cast<int>(Mode::Gravity) && type != static_cast<int>(Mode::Radius)) {
        ENG_LOG_WARN(kTag, "particle file %s has an unknown emitterType %d; using gravity", plistPath.c_str(),
                     type);
        type = static_cast<int>(Mode::Gravity);
    }
    emitterMode_ = static_cast<Mode>(type);
    // Only the keys of the chosen mode are read, so a gravity file is not reported as lacking
    // radius settings, nor the reverse.
    if (emitterMode_ == Mode::Gravity) {
        gravity_ = Vec2{read.standard("gravityx"), read.standard("gravityy")};
        speed_ = read.standard("speed");
        speedVar_ = read.standard("speedVariance");
        radialAccel_ = read.standard("radialAcceleration");
        radialAccelVar_ = read.optionalEither("radialAccelVariance", "radialAccelerationVariance");
        tangentialAccel_ = read.standard("tangentialAcceleration");
        tangentialAccelVar_ =
            read.optionalEither("tangentialAccelVariance", "tangentialAccelerationVariance");
        rotationIsDir_ = read.optional("rotationIsDir") != 0;
    } else {
        // The outer radius is where particles start; they move in towards the inner one.
        startRadius_ = read.standard("maxRadius");
        startRadiusVar_ = read.standard("maxRadiusVariance");
        // As with the end size, -1 is a marker: the particle then stays at its start radius.
        endRadius_ = read.standard("minRadius");
        endRadiusVar_ = read.optional("minRadiusVariance");
        rotatePerSecond_ = read.standard("rotatePerSecond");
        rotatePerSecondVar_ = read.standard("rotatePerSecondVariance");
    }

    life_ = read.standard("particleLifespan");
    lifeVar_ = read.standard("particleLifespanVariance");
    // Presence is tested separately because a written rate of 0 means no emission, whereas a
    // missing rate is derived: 200 particles living 4 seconds give 50 per second. Negative rates
    // become 0.
    if (read.has("emissionRate")) {
        emissionRate_ = std::max(0.0f, read.optional("emissionRate"));
    } else {
        // Editors that leave the rate out mean: keep the system full.
        emissionRate_ =
            life_ > 0 ? static_cast<float>(totalParticles_) / life_ : static_cast<float>(totalParticles_);
    }
    // Only the sign counts: a missing, zero or positive value gives 1, a negative one -1.
    yCoordFlipped_ = read.optional("yCoordFlipped", 1) < 0 ? -1 : 1;
    if (read.has("positionType")) {
        int position = enumValue(read.optional("positionType"));
        // An unknown position type is ignored without a log line and the current one stays.
        if (position >= 0 && position <= static_cast<int>(PositionType::Grouped))
            positionType_ = static_cast<PositionType>(position);
    }
    // Has to follow the last standard() read, or names gathered later would not be logged.
    read.reportMissing();

    // A texture is not required for the system to run: without one it simply draws nothing.
    if (RefPtr<Texture2D> texture = ParticleTextureLoader::load(dictionary, plistPath)) {
        // setTexture may replace the default blend when the picture has straight alpha, so the
        // blend read above is saved first. The call's effect on opacityModifyRGB_ stays even when
        // the blend is put back.
        BlendFunc fromFile = blendFunc_;
        setTexture(texture);
        // The file's own blend wins over what the texture would suggest.
        if (blendGiven) blendFunc_ = fromFile;
    }
    return true;
}

// --- Running -----------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Setting the count to 0 is enough to drop the particles; the storage stays and initParticle
// refills a slot before it counts as live again.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particleCount_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // A timed system reports its full duration as elapsed even when stopped early; an endless one
    // keeps the time it really ran.
    elapsed_ = duration_ >= 0 ? duration_ : elapsed_;
    emitCounter_ = 0;
}

// Free uses the node's origin in world space, Relative its position in the parent. Grouped
// particles need no origin because they move with the node, so it is zero.
Vec2 ParticleSystem::currentEmitterOrigin() const {
    switch (positionType_) {
        case PositionType::Free:
            return convertToWorldSpace(Vec2{});
        case PositionType::Relative:
            return position_;
        case PositionType::Grouped:
            break;
    }
    return Vec2{};
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    // The first free slot is the one just past the live particles; it counts as live only once it
    // is filled.
    initParticle(particles_[particleCount_]);
    ++particleCount_;
}

// Gives a slot its random start values and its rates of change. The order of the draws is part of
// the result: adding, removing or moving one changes what a given seed produces.
void ParticleSystem::initParticle(Particle& p) {
    RandomSource& r = random_;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * r.minus1To1());
    const float life = p.timeToLive;
    // Spreads a total change evenly over the life: size 10 to 30 in 2 seconds grows by 10 per
    // second. A life of 0 gives no change instead of a division by zero.
    auto perSecond = [life](float delta) { return life > 0 ? delta / life : 0.0f; };

    p.pos =
        Vec2{sourcePosition_.x + posVar_.x * r.minus1To1(), sourcePosition_.y + posVar_.y * r.minus1To1()};

    // Both ends are clamped before the difference is taken, so the fade is aimed at a colour that
    // can be reached.
    Color4F start = spread(startColor_, startColorVar_, r);
    Color4F end = spread(endColor_, endColorVar_, r);
    p.color = start;
    p.deltaColor = Color4F{perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                           perSecond(end.a - start.a)};

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * r.minus1To1());
    p.size = startSize;
    // Only exactly -1 keeps the start size; other negative end sizes are raised to 0 below. This
    // branch draws no random number, so it also shifts the later draws of a seeded system.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * r.minus1To1());
        p.deltaSize = perSecond(endSize - startSize);
    }

    float startSpin = startSpin_ + startSpinVar_ * r.minus1To1();
    float endSpin = endSpin_ + endSpinVar_ * r.minus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);

    // update refreshes emitterOrigin_ before it adds particles; adding one by another route would
    // use the origin of an earlier step.
    p.startPos = emitterOrigin_;

    float angle = degreesToRadians(angle_ + angleVar_ * r.minus1To1());
    if (emitterMode_ == Mode::Gravity) {
        float speed = speed_ + speedVar_ * r.minus1To1();
        p.dir = Vec2{std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = radialAccel_ + radialAccelVar_ * r.minus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * r.minus1To1();
        // The direction is counter-clockwise and node rotation clockwise, hence the minus: moving
        // straight up (90°) gives a rotation of -90. This replaces the start spin, but the change
        // in spin still applies afterwards.
        if (rotationIsDir_) p.rotation = -radiansToDegrees(p.dir.angle());
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * r.minus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * r.minus1To1();
        // The emission point becomes the centre of the orbit, and the position is then moved out
        // onto the circle.
        p.centre = p.pos;
        p.radius = startRadius;
        p.deltaRadius = endRadius_ == kStartRadiusEqualToEndRadius ? 0 : perSecond(endRadius - startRadius);
        p.angle = angle;
        // Despite the field's name it holds radians per second, so that update can add it directly
        // to the angle.
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * r.minus1To1());
        // Angle 0 starts on the left of the centre, as editors preview it.
        p.pos = p.centre + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
}

void ParticleSystem::update(float dt) {
    // Negative and NaN steps count as no time, so ages and the emission counter cannot run
    // backwards.
    if (!(dt > 0)) dt = 0;
    if (active_ && emissionRate_ > 0) {
        double emitTime = dt;
        // Only the part of the step inside the duration emits: with a duration of 1, 0.9 elapsed
        // and a step of 0.5, just 0.1 seconds count, which at rate 100 is 10 particles.
        if (duration_ >= 0) emitTime = std::clamp(static_cast<double>(duration_) - elapsed_, 0.0, emitTime);
        if (!isFull()) emitCounter_ += emitTime * emissionRate_;
        // No frame emits more than the system holds, however large the rate or the step.
        emitCounter_ = std::min(emitCounter_, static_cast<double>(totalParticles_) + 1);
        // Finding the origin can mean walking the parents, so it is done once and only when a
        // particle is due. It must precede the loop, since initParticle copies it.
        if (emitCounter_ >= 1.0 - kEmitEpsilon) emitterOrigin_ = currentEmitterOrigin();
        // Fractions carry over between frames: a rate of 30 at 60 frames per second adds 0.5 per
        // frame, so a particle appears every second frame.
        while (!isFull() && emitCounter_ >= 1.0 - kEmitEpsilon) {
            addParticle();
            emitCounter_ -= 1.0;
        }
        // The tolerance lets a particle out slightly early, for example at 0.9999995, which leaves
        // a tiny negative remainder.
        if (emitCounter_ < 0) emitCounter_ = 0;
        // A full system does not save up a burst for when room frees.
        if (isFull()) emitCounter_ -= std::floor(emitCounter_);
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission so that the last slice of the duration still produces its
        // particles.
        if (duration_ >= 0 && elapsed_ >= duration_ - kEmitEpsilon) stopSystem();
    }

    // Particles emitted in this step are aged by the whole step too, so one whose life is no
    // longer than dt is gone before it can be drawn.
    unsigned int i = 0;
    while (i < particleCount_) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for drawing: fill the hole with the last particle.
            if (i != particleCount_ - 1) p = particles_[particleCount_ - 1];
            // The index is not advanced, because the moved particle has not been aged yet. With 5
            // alive and slot 2 expired, slot 4 is copied to slot 2, the count becomes 4 and slot 2
            // is processed again.
            --particleCount_;
            continue;
        }
        if (emitterMode_ == Mode::Gravity) {
            Vec2 radial = p.pos.normalized();
            // The radial direction turned 90° counter-clockwise: (1, 0) becomes (0, 1).
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // Velocity is updated before position, so the path depends slightly on the step
            // length; only equal steps repeat a seeded run exactly.
            p.dir += acceleration * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            // Stopping at 0 keeps a shrinking orbit from passing through the centre and growing
            // again on the other side.
            p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
            p.pos = p.centre + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Done last, after the particles have been stepped, because removal can release this object.
    if (!active_ && particleCount_ == 0 && autoRemoveOnFinish_ && parent_) {
        // The parent may hold the last reference; keep this alive until the frame ends.
        retain();
        autorelease();
        // Automatic removal works once; a system that is reset and added again needs the flag set
        // anew.
        autoRemoveOnFinish_ = false;
        unscheduleUpdate();
        removeFromParent(true);
    }
}

ParticleSystem::OriginFrame ParticleSystem::originFrame() const {
    OriginFrame frame;
    frame.current = currentEmitterOrigin();
    // Grouped leaves the transform at its default, as positionInNodeSpace returns before using it.
    if (positionType_ == PositionType::Free)
        frame.toNode = worldToNodeTransform();
    else if (positionType_ == PositionType::Relative)
        frame.toNode = parentToNodeTransform();
    return frame;
}

Vec2 ParticleSystem::positionInNodeSpace(const Particle& particle, const OriginFrame& frame) const {
    if (positionType_ == PositionType::Grouped) return particle.pos;
    // Only the linear part: the difference of two points is a direction, not a point.
    const AffineTransform& m = frame.toNode;
    // Cancels the emitter's movement since emission. If a particle started with the emitter at
    // (10, 0) and the emitter is now at (30, 0), the difference is (-20, 0); in a node without
    // rotation or scale the particle is placed 20 to the left and so appears to stay put.
    Vec2 delta = particle.startPos - frame.current;
    return particle.pos + Vec2{m.a * delta.x + m.c * delta.y, m.b * delta.x + m.d * delta.y};
}

Vec2 ParticleSystem::particlePositionInNodeSpace(const Particle& particle) const {
    // Computes the transforms anew on each call; a loop over many particles should get
    // originFrame() once and call positionInNodeSpace.
    return positionInNodeSpace(particle, originFrame());
}

// --- Texture and blending ----------------------------------------------------------------------

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture;
    // Clearing the texture leaves the blend and the opacity setting as they were.
    if (!texture) return;
    if (blendFunc_ == BlendFunc::alphaPremultiplied()) {
        if (texture->hasPremultipliedAlpha())
            opacityModifyRGB_ = true;
        else
            blendFunc_ = BlendFunc::alphaNonPremultiplied();
    }
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        blendFunc_ = BlendFunc::additive();
    } else if (texture_ && !texture_->hasPremultipliedAlpha()) {
        // Without a texture the premultiplied default below is used, which a later setTexture can
        // still adapt.
        blendFunc_ = BlendFunc::alphaNonPremultiplied();
    } else {
        blendFunc_ = BlendFunc::alphaPremultiplied();
    }
}

}  // namespace eng
