#include "core/theme/CEffectXml.h"

#include "core/theme/CInitializeItemInfo.h"
#include "core/theme/CInitializerInfo.h"
#include "core/theme/CModifierInfo.h"
#include "core/theme/CModifierItemInfo.h"
#include "core/theme/CParticleInfo.h"
#include "core/theme/ThemeTables.h"

namespace {
// The values are indexes for sectionName, so their order must match szEffectTag.
enum EffectSection : std::size_t { kEffect = 0, kParticle = 1, kInitializer = 2, kModifier = 3 };
}

CEffectXml::CEffectXml(bool diy) : CSectionXml(diy, szEffectTag, kEffectTagCount) {}

void CEffectXml::loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) {
    switch (section) {
        case kEffect:
            loadEffectTagData(name, attributes);
            break;
        case kParticle:
            loadParticleTagData(name, attributes);
            break;
        case kInitializer:
            loadInitializerTagData(name, attributes);
            break;
        case kModifier:
            loadModifierTagData(name, attributes);
            break;
        default:
            loadOtherTagData(name, attributes);
            break;
    }
}

void CEffectXml::loadEffectTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kEffect)))
        loadRootAttributes(ThemeElement::EffectRoot, name, attributes);
}

void CEffectXml::loadParticleTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kParticle)))
        createSectionRecord<CParticleInfo>(ThemeElement::Particle, name, attributes);
}

void CEffectXml::loadInitializerTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kInitializer))) {
        createSectionRecord<CInitializerInfo>(ThemeElement::Initializers, name, attributes);
        return;
    }
    auto* section = dynamic_cast<CInitializerInfo*>(getObject(sectionName(kInitializer)));
    if (!section) return;
    section->addChildObject(
        createItemRecord<CInitializeItemInfo>(ThemeElement::InitializerItem, name, attributes));
}

void CEffectXml::loadModifierTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kModifier))) {
        createSectionRecord<CModifierInfo>(ThemeElement::ParticleModifiers, name, attributes);
        return;
    }
    auto* section = dynamic_cast<CModifierInfo*>(getObject(sectionName(kModifier)));
    if (!section) return;
    section->addChildObject(
        createItemRecord<CModifierItemInfo>(ThemeElement::ParticleModifierItem, name, attributes));
}
