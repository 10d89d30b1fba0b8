// Particle effects: ".plist" definition files loaded by the engine as they are, and effect
// directories whose effect file's emitter, initializers and modifiers are mapped onto an
// engine quad particle system. The alpha values that initializers and modifiers set belong
// to the builder and carry over to every later effect of the same scene: themes were authored
// seeing that.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/theme/CEffectInfo.h"
#include "core/theme/CEffectXml.h"
#include "core/theme/CInitializerInfo.h"
#include "core/theme/CModifierInfo.h"
#include "core/theme/ThemePaths.h"
#include "core/theme/ThemeTables.h"
#include "core/touch/CQMTouchMgr.h"

#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/base/SceneBudget.h"
#include "engine/base/Value.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTag = "COrinSence";
// Used twice: as the "globalEffect" value that turns a ".plist" item into the touch effect, and as
// the type name given to the touch manager.
constexpr const char* kParticleEffect = "Particle";
// What every effect-file system starts from before its initializers and modifiers run.
constexpr float kEffectLife = 20.0f;
// Half the width of the range, as the expire initializer computes it: 20 with 3 stands for lives
// from 17 to 23.
constexpr float kEffectLifeVariance = 3.0f;
// The off-camera modifier's life.
constexpr float kOffCameraLife = 14.0f;
// ".plist" effects are authored at a fifth of their size.
constexpr float kDefinitionFileScale = 5.0f;
// Degrees per radian as the velocity initializer computes them.
constexpr float kPi = 3.14159f;

// The values are compared with the index themeNameIndex finds in szParticleType, so their order
// must stay that of the table. Inserting a name in one place alone would shift the meaning of
// those after it.
enum ParticleType {
    kPointEmitter,
    kCircleOutlineEmitter,
    kCircleEmitter,
    kRectangleOutlineEmitter,
    kRectangleEmitter
};
// Indexes into szInitializerType, bound to the order of that table in the same way.
enum InitializerType {
    kExpireInitializer,
    kAccelerationInitializer,
    kAlphaInitializer,
    kBlendFunctionInitializer,
    kColorInitializer,
    kGravityInitializer,
    kRotationInitializer,
    kScaleInitializer,
    kVelocityInitializer,
};
// Indexes into szModifierType, with the same bond between order and table.
enum ModifierType {
    kAlphaModifier,
    kColorModifier,
    kOffCameraExpireModifier,
    kRotationModifier,
    kScaleModifier
};

// Turns a range of the file into a middle value; callers take high minus the mean as the variance.
// A range from 2 to 6 becomes 4 with a variance of 2.
float mean(float low, float high) {
    return (low + high) / 2;
}

// Lets the switch below pass plain literals, which convert to the attribute name type of
// initializers.
float attribute(const CXmlData* initializer, attr::Initializer name) {
    return initializer->getFloatAttribute(name);
}

// The counterpart for modifiers, whose attribute names have a type of their own.
float modifierAttribute(const CXmlData* modifier, attr::ParticleModifier name) {
    return modifier->getFloatAttribute(name);
}

// The particle texture: a bare name in the effect directory, never a path leading out of it;
// a name not found there is looked up like any picture (the packaged assets).
eng::Texture2D* effectTexture(const std::string& effectDirectory, const std::string& name) {
    // No error line here: BuildEffects reports the null texture together with the effect file.
    if (name.empty()) return nullptr;
    std::string path;
    // This comes before both lookups, so a refused name is not tried among the packaged assets
    // either.
    if (!eng::FileUtils::resolveInside(effectDirectory, name, path)) {
        ENG_LOG_ERROR(kTag, "#### Error : particle picture '%s' refused: not inside %s", name.c_str(),
                      effectDirectory.c_str());
        return nullptr;
    }
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    // The effect directory has precedence: a file there hides a packaged picture of the same name.
    if (eng::FileUtils::getInstance().isFileExist(path)) return cache.addImage(path);
    return cache.addImage(name);
}

// Keeps the final slash: "a/b/c.xml" gives "a/b/", and a bare "c.xml" gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Splits the items by their "src": one containing ".plist" goes to BuildDefinitionFileEffect,
// another is taken as an effect directory for BuildEffects. An item that fails is passed over, so
// the result is true for a section that exists, even if nothing was built.
bool COrinSence::GeneralEffects(CEffectInfo* section) {
    if (!section) return false;
    for (std::size_t i = 0; CXmlData* item = section->getChildObject(i); ++i) {
        const eng::ScopedLogSource source = item->logSource();
        const std::string& src = item->getAttributeText(attr::EffectItem("src"));
        // Leaves the loop instead of skipping one item; what was built before stays.
        if (!eng::SceneBudget::hasRoom(eng::SceneBudget::Resource::Nodes, "effect " + src)) break;
        if (src.find(".plist") != std::string::npos) {
            BuildDefinitionFileEffect(item, m_pEffects.get());
            continue;
        }
        const std::string& segment = QM::relationSegment(item);
        std::string dir, file;
        if (!QM::resourceDirectoryPath(m_themeRoot, segment, src, dir) ||
            !QM::effectFilePath(m_themeRoot, segment, src, file))
            continue;
        useSearchDirectory(dir);
        // The false sends the system to m_pEffects; the decorate section passes true to have it in
        // m_pDecorations.
        if (!BuildEffects(file, false)) ENG_LOG_DEBUG(kTag, "effect '%s' left out", src.c_str());
    }
    return true;
}

// Serves both sections: the caller chooses the list through target, and the item's attributes are
// read under the effect item names in both cases. An item marked as the touch effect goes to the
// touch manager and is not put into target, yet still returns true.
bool COrinSence::BuildDefinitionFileEffect(CXmlData* item, eng::Array* target) {
    if (!item || !target) return false;
    const std::string& src = item->getAttributeText(attr::EffectItem("src"));
    const float given = item->getFloatAttribute(attr::EffectItem("scale"));
    // A scale of zero or below counts as 1, so it cannot make the effect vanish or turn it over.
    const float factor = given > 0 ? given : 1.0f;
    const std::string& positionType = item->getAttributeText(attr::EffectItem("positionType"));
    const std::string& segment = QM::relationSegment(item);
    std::string dir, file;
    if (!QM::resourceDirectoryPath(m_themeRoot, segment, src, dir) ||
        !QM::resourceFilePath(m_themeRoot, segment, src, file))
        return false;
    useSearchDirectory(dir);
    eng::ParticleSystemQuad* system = eng::ParticleSystemQuad::create(file);
    if (!system) {
        ENG_LOG_ERROR(kTag, "#### Error : cannot load particle file %s", file.c_str());
        return false;
    }
    // The first name found wins: "Grouped" before "Relative" before "Free".
    if (positionType.find("Grouped") != std::string::npos)
        system->setPositionType(eng::ParticleSystem::PositionType::Grouped);
    else if (positionType.find("Relative") != std::string::npos)
        system->setPositionType(eng::ParticleSystem::PositionType::Relative);
    else if (positionType.find("Free") != std::string::npos)
        system->setPositionType(eng::ParticleSystem::PositionType::Free);
    // Set before the touch effect branch, so a touch particle starts with the item's position as
    // well.
    system->setPosition(
        qmp(item->getFloatAttribute(attr::EffectItem("x")), item->getFloatAttribute(attr::EffectItem("y"))));

    // The touch effect is enlarged through its start size and not through the node's scale: a
    // start size of 10 with a factor of 2 becomes 10 * 5 * 2 = 100. The screen ratio used for
    // placed effects does not enter here.
    if (item->getAttributeText(attr::EffectItem("globalEffect")) == kParticleEffect) {
        system->setStartSize(system->getStartSize() * kDefinitionFileScale * factor);
        CQMTouchMgr* manager = CQMTouchMgr::getInstance();
        manager->setCurrentEffect(system);
        manager->setCurrentType(eng::String::create(kParticleEffect));
        return true;
    }
    // Here the whole node is scaled, so the particles and their paths grow together. With a screen
    // ratio of 1 and no scale given, the factor is 5.
    system->setScale(scale720And1280R() * kDefinitionFileScale * factor);
    target->addObject(system);
    return true;
}

// Loads the effect file, pays for the particles, creates the system with its defaults, and then
// lets the emitter, the initializers and the modifiers change them in that order. The finished
// system goes into one of the two lists, and false means that none was added.
bool COrinSence::BuildEffects(const std::string& effectFile, bool intoDecorations) {
    eng::RefPtr<CEffectXml> file(new CEffectXml(false));
    // The new object comes with a reference of its own and the RefPtr takes another. Giving up the
    // first leaves the RefPtr as the sole holder, so the file is freed on whichever return is
    // taken.
    file->release();
    if (!file->loadDataFromFile(effectFile, "")) {
        ENG_LOG_ERROR(kTag, "#### Error : cannot load effect file %s", effectFile.c_str());
        return false;
    }
    const std::string pCenterX = file->getAttributeText(attr::Effect("pCenterX"));
    const std::string pCenterY = file->getAttributeText(attr::Effect("pCenterY"));
    // May be null. Width, height and "src" are then empty, effectTexture returns null for the
    // empty name, and the build ends at the texture check.
    CXmlData* particle = file->getObject("particle");
    const std::string width = particle ? particle->getAttributeText(attr::Particle("width")) : std::string();
    const std::string height =
        particle ? particle->getAttributeText(attr::Particle("height")) : std::string();
    const std::string src = particle ? particle->getAttributeText(attr::Particle("src")) : std::string();

    // The capacity is "maxRate" and the rate "maxCount": the names suggest the reverse.
    // The budget pays for the capacity the system will have (a larger one is capped there).
    const unsigned int capacity = file->getUIntAttribute(attr::Effect("maxRate"));
    if (!eng::SceneBudget::spend(eng::SceneBudget::Resource::Particles,
                                 std::min(capacity, eng::ParticleSystem::kMaxTotalParticles),
                                 "effect " + effectFile))
        return false;
    eng::ParticleSystemQuad* system = eng::ParticleSystemQuad::createWithTotalParticles(capacity);
    if (!system) return false;
    system->setEmissionRate(file->getFloatAttribute(attr::Effect("maxCount")));
    // The particle picture is the "particle" element's, or the file's when it has none.
    const eng::ScopedLogSource particleSource = (particle ? particle : file.get())->logSource();
    // The picture is looked for beside the effect file, so the directory is taken from the file's
    // path.
    eng::Texture2D* texture = effectTexture(directoryOf(effectFile), src);
    if (!texture) {
        ENG_LOG_ERROR(kTag, "#### Error : effect %s: cannot load particle picture '%s'", effectFile.c_str(),
                      src.c_str());
        return false;
    }
    system->setTexture(texture);
    system->setOpacityModifyRGB(false);
    // Opaque white without variation leaves the picture in its own colours until an initializer or
    // modifier sets others.
    system->setStartColor({1, 1, 1, 1});
    system->setStartColorVar({0, 0, 0, 0});
    system->setEndColor({1, 1, 1, 1});
    system->setEndColorVar({0, 0, 0, 0});
    // The system does not stop emitting by itself.
    system->setDuration(eng::ParticleSystem::kDurationInfinity);
    // An expire initializer replaces both the life and its variance, while the off-camera modifier
    // replaces the life alone.
    system->setLife(kEffectLife);
    system->setLifeVar(kEffectLifeVariance);

    initEmitterPosition(system, pCenterX, pCenterY, file.get());
    // Initializers must run before modifiers. Both may set the start colour, start spin, start
    // size and life, and the later call wins, so swapping the two would let an initializer undo a
    // modifier.
    initInitializer(file.get(), system, width, height);
    initModifier(file.get(), system, width, height);

    (intoDecorations ? m_pDecorations : m_pEffects)->addObject(system);
    // A particle picture that does not decode after all fails the effect, as a missing one does.
    whenPictureFails(texture, [this, system = eng::RefPtr<eng::ParticleSystemQuad>(system), effectFile, src] {
        ENG_LOG_ERROR(kTag,
                      "#### Error : effect %s: particle picture '%s' does not decode; the effect is left out",
                      effectFile.c_str(), src.c_str());
        // The callback does not know which list received the system, so it clears it from both.
        // Its own reference keeps the system alive until the last step.
        for (eng::Array* list : {m_pEffects.get(), m_pDecorations.get()}) list->removeObject(system.get());
        // By the time the picture fails the system may already hang on a parent, and leaving the
        // lists would not take it off the screen.
        system->removeFromParent();
    });
    return true;
}

// Places the emitter at its centre and opens an area around it through the position variance.
// Outline types are treated like their filled ones, so particles also start inside the shape.
void COrinSence::initEmitterPosition(eng::ParticleSystemQuad* system, const std::string& pCenterX,
                                     const std::string& pCenterY, CEffectXml* file) {
    if (!system || !file) return;
    system->setPosition(qmp(CXmlData::toFloat(pCenterX), CXmlData::toFloat(pCenterY)));
    switch (
        themeNameIndex(szParticleType, kParticleTypeCount, file->getAttributeText(attr::Effect("type")))) {
        case kCircleOutlineEmitter:
        case kCircleEmitter: {
            // One radius serves both axes, so a circle becomes a square area: a pRadiusX of 50
            // gives {50, 50}. No vertical radius is read.
            const float radius = file->getFloatAttribute(attr::Effect("pRadiusX"));
            system->setPosVar({radius, radius});
            break;
        }
        case kRectangleOutlineEmitter:
        case kRectangleEmitter:
            system->setPosVar({file->getFloatAttribute(attr::Effect("pWidth")),
                               file->getFloatAttribute(attr::Effect("pHeight"))});
            break;
        // A point emitter and an unknown type keep the position variance the system was created
        // with.
        default:
            break;
    }
}

// Applies the items in file order, each straight onto the system, so a later item overwrites what
// an earlier one set. The height is not used: particle sizes follow the width.
void COrinSence::initInitializer(CEffectXml* file, eng::ParticleSystemQuad* system, const std::string& width,
                                 const std::string&) {
    // The cast gives null for a missing element as well as for one of another class, and the
    // defaults from BuildEffects then stand.
    auto* list = file && system ? dynamic_cast<CInitializerInfo*>(file->getObject("initializer")) : nullptr;
    if (!list) return;
    const float w = CXmlData::toFloat(width);
    for (std::size_t i = 0; CXmlData* item = list->getChildObject(i); ++i) {
        switch (themeNameIndex(szInitializerType, kInitializerTypeCount,
                               item->getAttributeText(attr::Initializer("type")))) {
            case kExpireInitializer: {
                // The variance is the distance from the middle to the upper end: minTime 2 and
                // maxTime 6 give a life of 4 and a variance of 2.
                const float life = mean(attribute(item, "minTime"), attribute(item, "maxTime"));
                system->setLife(life);
                system->setLifeVar(attribute(item, "maxTime") - life);
                break;
            }
            case kAccelerationInitializer:
                // The x range feeds the radial and the y range the tangential acceleration, which
                // belong to the gravity mode. The means alone are used: a y range from 10 to 30
                // gives -20, without a variance.
                system->setEmitterMode(eng::ParticleSystem::Mode::Gravity);
                system->setRadialAccel(
                    mean(attribute(item, "minAccelerationX"), attribute(item, "maxAccelerationX")));
                // y in the file counts downwards.
                system->setTangentialAccel(
                    -mean(attribute(item, "minAccelerationY"), attribute(item, "maxAccelerationY")));
                break;
            case kAlphaInitializer:
                // Kept in members because the colour initializer needs them too. A range from 0.2
                // to 0.8 gives a mean of 0.5 and a spread of 0.3.
                m_fParticleAlphaMean = mean(attribute(item, "minAlpha"), attribute(item, "maxAlpha"));
                m_fParticleAlphaSpread = attribute(item, "maxAlpha") - m_fParticleAlphaMean;
                // Half plus or minus half lets each colour channel fall anywhere from 0 to 1. This
                // also replaces the colours of an earlier colour item, so a file that wants both
                // must list alpha first.
                system->setStartColor({0.5f, 0.5f, 0.5f, m_fParticleAlphaMean});
                system->setStartColorVar({0.5f, 0.5f, 0.5f, m_fParticleAlphaSpread});
                break;
            case kBlendFunctionInitializer:
                break;
            case kColorInitializer: {
                // Each channel is split like the life above: red from 0.2 to 1 gives 0.6 with a
                // variance of 0.4. The alpha comes from the last alpha initializer that ran.
                const float red = mean(attribute(item, "minRed"), attribute(item, "maxRed"));
                const float green = mean(attribute(item, "minGreen"), attribute(item, "maxGreen"));
                const float blue = mean(attribute(item, "minBlue"), attribute(item, "maxBlue"));
                system->setStartColor({red, green, blue, m_fParticleAlphaMean});
                system->setStartColorVar({attribute(item, "maxRed") - red,
                                          attribute(item, "maxGreen") - green,
                                          attribute(item, "maxBlue") - blue, m_fParticleAlphaSpread});
                break;
            }
            // Reads no attributes: it cancels gravity and aims the particles straight down without
            // spread. A velocity item after it sets another angle, and one before it loses its
            // own.
            case kGravityInitializer:
                system->setEmitterMode(eng::ParticleSystem::Mode::Gravity);
                system->setGravity({0, 0});
                system->setAngle(-90);
                system->setAngleVar(0);
                break;
            case kRotationInitializer: {
                // A range from 10 to 50 gives a start spin of 30 with a variance of 20; the end
                // spin is left alone.
                const float spin = mean(attribute(item, "minRotation"), attribute(item, "maxRotation"));
                system->setStartSpin(spin);
                system->setStartSpinVar(attribute(item, "maxRotation") - spin);
                break;
            }
            case kScaleInitializer: {
                const float scale = mean(attribute(item, "minScale"), attribute(item, "maxScale"));
                // The scales are relative to the particle's width: 64 with scales from 0.5 to 1.5
                // gives a start size of 64 and a variance of 32.
                system->setStartSize(w * scale);
                system->setStartSizeVar(w * (attribute(item, "maxScale") - scale));
                break;
            }
            // The file gives a box of velocities, while the system wants a direction and a speed,
            // each with a spread. The four corners of the box are converted, and the middle of
            // their extremes is used. With x from 10 to 30 and y at 0 the angles are 0 and the
            // speeds 10 and 30, so the speed is 20 and its variance also 20.
            case kVelocityInitializer: {
                const float xs[2] = {attribute(item, "minVelocityX"), attribute(item, "maxVelocityX")};
                const float ys[2] = {attribute(item, "minVelocityY"), attribute(item, "maxVelocityY")};
                int angles[4], speeds[4];
                for (int corner = 0; corner < 4; ++corner) {
                    // Corners 0 to 3 pair the minimum x with both y values, then the maximum x
                    // with both.
                    const float vx = xs[corner / 2], vy = ys[corner % 2];
                    // The y is negated because the file counts it downwards while angles here
                    // count upwards: a velocity pointing down in the file gets a negative angle.
                    angles[corner] = eng::saturatingCast<int>(std::atan2(-vy, vx) * 180 / kPi);
                    speeds[corner] = eng::saturatingCast<int>(std::sqrt(vx * vx + vy * vy));
                }
                const int highAngle = FindOutTheMaxValue(angles[0], angles[1], angles[2], angles[3]);
                const int lowAngle = FindOutTheMinValue(angles[0], angles[1], angles[2], angles[3]);
                const int highSpeed = FindOutTheMaxValue(speeds[0], speeds[1], speeds[2], speeds[3]);
                const int lowSpeed = FindOutTheMinValue(speeds[0], speeds[1], speeds[2], speeds[3]);
                // In 64 bits: two speeds near the integer limit must not overflow their sum.
                const int angle = static_cast<int>((static_cast<long long>(highAngle) + lowAngle) / 2);
                const int speed = static_cast<int>((static_cast<long long>(highSpeed) + lowSpeed) / 2);
                system->setAngle(static_cast<float>(angle));
                // Measured from the middle to the highest angle, so extremes of 0 and -90 give -45
                // with a variance of 45.
                system->setAngleVar(static_cast<float>(highAngle - angle));
                system->setSpeed(static_cast<float>(speed));
                // The speed itself, not highSpeed − speed: themes were made seeing this spread.
                system->setSpeedVar(static_cast<float>(speed));
                break;
            }
            default:
                break;
        }
    }
}

// Works like initInitializer, but its items describe a change over a particle's life, from a start
// value to an end value. Variances set by the initializers are not touched and go on applying to
// the new start values.
void COrinSence::initModifier(CEffectXml* file, eng::ParticleSystemQuad* system, const std::string& width,
                              const std::string&) {
    auto* list = file && system ? dynamic_cast<CModifierInfo*>(file->getObject("modify")) : nullptr;
    if (!list) return;
    const float w = CXmlData::toFloat(width);
    for (std::size_t i = 0; CXmlData* item = list->getChildObject(i); ++i) {
        switch (themeNameIndex(szModifierType, kModifierTypeCount,
                               item->getAttributeText(attr::ParticleModifier("type")))) {
            case kAlphaModifier:
                // Stored for colour modifiers that follow. This item sets the colour back to white
                // at both ends, so an alpha item after a colour item wipes out its colours.
                m_fParticleFromAlpha = modifierAttribute(item, "fromAlpha");
                m_fParticleToAlpha = modifierAttribute(item, "toAlpha");
                system->setStartColor({1, 1, 1, m_fParticleFromAlpha});
                system->setEndColor({1, 1, 1, m_fParticleToAlpha});
                break;
            // Takes both alpha values from the last alpha modifier that ran, which is why alpha
            // has to come first in the file for the two to combine.
            case kColorModifier:
                system->setStartColor({modifierAttribute(item, "fromRed"),
                                       modifierAttribute(item, "fromGreen"),
                                       modifierAttribute(item, "fromBlue"), m_fParticleFromAlpha});
                system->setEndColor({modifierAttribute(item, "toRed"), modifierAttribute(item, "toGreen"),
                                     modifierAttribute(item, "toBlue"), m_fParticleToAlpha});
                break;
            case kOffCameraExpireModifier:
                // The variance stays as it was: with the default of 3 the lives run from 11 to 17.
                system->setLife(kOffCameraLife);
                break;
            case kRotationModifier:
                system->setStartSpin(modifierAttribute(item, "fromRotation"));
                system->setEndSpin(modifierAttribute(item, "toRotation"));
                break;
            case kScaleModifier:
                // Both ends are scaled from the width: 64 with a fromScale of 1 and a toScale of
                // 0.5 shrinks from 64 to 32.
                system->setStartSize(modifierAttribute(item, "fromScale") * w);
                system->setEndSize(modifierAttribute(item, "toScale") * w);
                break;
            default:
                break;
        }
    }
}
