#pragma once
// The emitter model shared by every particle system: it emits particles at a rate, moves them
// in one of two modes and ages them, and leaves drawing to subclasses (ParticleSystemQuad).
//
// Gravity mode: a particle starts at the emitter (± position variance) with a speed along an
// angle and is pulled by gravity, radial acceleration (away from the emitter) and tangential
// acceleration. Radius mode: a particle orbits its start point from a start to an end radius,
// turning a number of degrees per second. Every "± variance" setting spreads the value
// uniformly over [value − variance, value + variance]; size, spin and colour go linearly from
// their start to their end value over the particle's life.
//
// A newly initialised system (initWithTotalParticles) is active and emits for ever
// (duration −1) in gravity mode at rate 0 with free positions; every speed, acceleration,
// angle, size, spin, radius, life and variance is 0; start and end colours are opaque white
// with no variance; blending is premultiplied alpha; opacity does not modify RGB; no texture;
// not removed when finished. Setting a texture while the blend is the default adapts both to
// the texture: premultiplied pixels make opacity modify RGB, straight alpha switches to the
// non-premultiplied blend.
//
// Random numbers come from the system's own seedable source, so a seeded system stepped at
// fixed intervals produces the same particles every time.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/particles/RandomSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

namespace eng {

class Dictionary;

class ParticleSystem : public Node {
  public:
    enum class Mode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were emitted in the world. Relative: they follow the
    // emitter's parent but not the emitter. Grouped: they move with the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;
    // One draw call addresses its vertices with 16-bit indices: four per particle.
    static constexpr unsigned int kMaxTotalParticles = 16384;

    struct Particle {
        Vec2 pos;       // relative to the emitter at emission
        Vec2 startPos;  // where the emitter was (world or parent space, by position type)
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode: angle and turn in radians, around centre.
        Vec2 centre;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // --- Creation --------------------------------------------------------------------------
    // The model alone (it draws nothing: ParticleSystemQuad draws). A capacity of 0 gives a
    // system that never emits; one above kMaxTotalParticles is capped, with a log line.
    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);
    // A particle definition file (XML property list), found through FileUtils; nullptr when it
    // cannot be read or has no "maxParticles" of at least 1. Missing settings read as 0 (one
    // log line names them); a missing or broken picture leaves the system without texture.
    static ParticleSystem* create(const std::string& plistFile);

    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    bool initWithFile(const std::string& plistFile);
    // Settings and texture from a parsed definition file; plistPath locates its texture.
    bool initWithDictionary(const Dictionary& dictionary, const std::string& plistPath);

    // --- Running ---------------------------------------------------------------------------
    // Starts emitting from the beginning; particles alive now are dropped.
    void resetSystem();
    // No more emission; live particles run out their life.
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particleCount_ >= totalParticles_; }
    unsigned int getParticleCount() const { return particleCount_; }
    // Removes the system from its parent once it is stopped and the last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Emits and ages particles; scheduled every frame while the system is on stage.
    void update(float dt) override;
    // Stopped with every particle gone: nothing moves until the system is reset.
    bool isUpdateIdle() const override { return !active_ && particleCount_ == 0; }
    void onEnter() override;
    void onExit() override;

    void setRandomSeed(uint64_t seed) { random_.seed(seed); }

    // Live particles, [0, getParticleCount()).
    const Particle* getParticles() const { return particles_.data(); }
    // Where a particle is drawn, in the system's own space (position type applied).
    Vec2 particlePositionInNodeSpace(const Particle& particle) const;

    // --- Emitter ---------------------------------------------------------------------------
    unsigned int getTotalParticles() const { return totalParticles_; }
    // Up to the capacity given at init (storage is allocated once, never per frame).
    virtual void setTotalParticles(unsigned int total);
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getElapsed() const { return static_cast<float>(elapsed_); }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    Mode getEmitterMode() const { return emitterMode_; }
    void setEmitterMode(Mode mode) { emitterMode_ = mode; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    // Offset of the emission point in the system's space.
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& position) { sourcePosition_ = position; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& variance) { posVar_ = variance; }
    // Degrees, counter-clockwise from the x axis.
    float getAngle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getLife() const { return life_; }
    void setLife(float seconds) { life_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }

    // --- Particle appearance ---------------------------------------------------------------
    // Side of a particle's square in points; end size kStartSizeEqualToEndSize keeps the start size.
    float getStartSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    // Degrees, clockwise like node rotation.
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }

    // --- Gravity mode ----------------------------------------------------------------------
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float accel) { tangentialAccelVar_ = accel; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float accel) { radialAccel_ = accel; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float accel) { radialAccelVar_ = accel; }
    // Each particle starts turned along its direction of motion.
    bool getRotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool enabled) { rotationIsDir_ = enabled; }

    // --- Radius mode -----------------------------------------------------------------------
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float radius) { startRadius_ = radius; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float radius) { startRadiusVar_ = radius; }
    // kStartRadiusEqualToEndRadius keeps the start radius.
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float radius) { endRadius_ = radius; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float radius) { endRadiusVar_ = radius; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }

    // --- Texture and blending --------------------------------------------------------------
    Texture2D* getTexture() const { return texture_.get(); }
    virtual void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    // Additive: {kBlendSrcAlpha, kBlendOne}; turning it off restores the blend the texture wants.
    bool isBlendAdditive() const { return blendFunc_ == BlendFunc::additive(); }
    void setBlendAdditive(bool additive);
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void setOpacityModifyRGB(bool modify) override { opacityModifyRGB_ = modify; }
    // Editors count texture rows from the top (1) or the bottom (−1).
    int getYCoordFlipped() const { return yCoordFlipped_; }
    void setYCoordFlipped(int flipped) { yCoordFlipped_ = flipped; }

  protected:
    ParticleSystem() = default;
    // Storage for the capacity; subclasses size their vertex data here too.
    virtual bool allocateParticles(unsigned int capacity);
    void addParticle();
    void initParticle(Particle& particle);
    // Where new particles start from, by position type.
    Vec2 currentEmitterOrigin() const;
    // What turns a particle's start point into an offset in the system's space; computed once
    // per frame, since it walks the parents.
    struct OriginFrame {
        AffineTransform toNode;
        Vec2 current;
    };
    OriginFrame originFrame() const;
    Vec2 positionInNodeSpace(const Particle& particle, const OriginFrame& frame) const;

    std::vector<Particle> particles_;
    unsigned int particleCount_ = 0;
    unsigned int allocatedParticles_ = 0;
    unsigned int totalParticles_ = 0;
    RandomSource random_{RandomSource::nextDefaultSeed()};

    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;  // particles owed by the emission rate, fractional
    Vec2 emitterOrigin_;      // currentEmitterOrigin() for the particles of this step

    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    Mode emitterMode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float angle_ = 0, angleVar_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 1}, endColorVar_{0, 0, 0, 0};

    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    bool rotationIsDir_ = false;

    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    RefPtr<Texture2D> texture_;
    BlendFunc blendFunc_ = BlendFunc::alphaPremultiplied();
    bool opacityModifyRGB_ = false;
    int yCoordFlipped_ = 1;
};

}  // namespace eng
