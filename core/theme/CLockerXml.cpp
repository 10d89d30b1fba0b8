#include "core/theme/CLockerXml.h"

#include "core/theme/CDecorationEffectInfo.h"
#include "core/theme/CDecorationSpriteInfo.h"
#include "core/theme/CDecorationTextInfo.h"
#include "core/theme/ThemeTables.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "theme";

// The values are indexes for sectionName, so their order must match szTagName.
enum LockerSection : std::size_t {
    kLocker = 0,
    kEffect = 1,
    kTouchEffect = 2,
    kDecoration = 3,
    kBackground = 4
};

constexpr std::string_view kParallaxType = "AutoParallaxBackground";
constexpr std::string_view kVideoType = "Video";

}  // namespace

CLockerXml* CLockerXml::create(bool diy) {
    return autoreleased(new CLockerXml(diy));
}

CLockerXml::CLockerXml(bool diy) : CSectionXml(diy, szTagName, kTagNameCount) {}

bool CLockerXml::loadDataFromFile(const std::string& xmlFile, const std::string& relationPath) {
    ENG_LOG_DEBUG(kTag, "CLockerXml::loadDataFromFile %s", xmlFile.c_str());
    // An empty path is refused here and never reaches parseFile.
    if (xmlFile.empty()) {
        ENG_LOG_ERROR(kTag, "CLockerXml::loadDataFromFile szXmlFile is false");
        return false;
    }
    bool loaded = parseFile(xmlFile, relationPath);
    if (loaded)
        ENG_LOG_DEBUG(kTag, "CLockerXml::loadDataFromFile parse. is true");
    else
        ENG_LOG_ERROR(kTag, "CLockerXml::loadDataFromFile end is false");
    return loaded;
}

CBackgroundInfo* CLockerXml::getBackgroundInfo() const {
    // The checked cast turns a missing section, or a record of another class under this name, into
    // null; the other getters do the same.
    return dynamic_cast<CBackgroundInfo*>(getObject("bg"));
}

CEffectInfo* CLockerXml::getEffectInfo() const {
    return dynamic_cast<CEffectInfo*>(getObject("eff"));
}

CDecorationInfo* CLockerXml::getDecorationInfo() const {
    return dynamic_cast<CDecorationInfo*>(getObject("decorate"));
}

CTouchEffect* CLockerXml::getTouchEffect() const {
    return dynamic_cast<CTouchEffect*>(getObject("toucheff"));
}

void CLockerXml::loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) {
    switch (section) {
        case kLocker:
            loadLockerTagData(name, attributes);
            break;
        case kEffect:
            loadEffectTagData(name, attributes);
            break;
        case kTouchEffect:
            loadTouchEffectTagData(name, attributes);
            break;
        case kDecoration:
            loadDecorationTagData(name, attributes);
            break;
        case kBackground:
            loadBackgroundTagData(name, attributes);
            break;
        default:
            loadOtherTagData(name, attributes);
            break;
    }
}

// "eff" is both a section name and a kind of decoration item. While the decorations are current it
// has to stay an item; otherwise an effect decoration would switch to the effects section and be
// lost from this list.
bool CLockerXml::keepsOpenSection(std::string_view name) const {
    return m_nCurrentSection == kDecoration && themeNameEquals(name, sectionName(kEffect));
}

void CLockerXml::copyRootSizeTo(CXmlData* record) const {
    for (const ThemeAttribute key :
         {ThemeAttribute(attr::Locker("width")), ThemeAttribute(attr::Locker("height"))})
        record->setAttribute(eng::String::create(getAttributeText(key)), key.name());
}

void CLockerXml::loadLockerTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kLocker)))
        loadRootAttributes(ThemeElement::LockerRoot, name, attributes);
}

void CLockerXml::loadBackgroundTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kBackground))) {
        createSectionRecord<CBackgroundInfo>(ThemeElement::Background, name, attributes);
        return;
    }
    auto* background = dynamic_cast<CBackgroundInfo*>(getObject(sectionName(kBackground)));
    if (!background) return;
    // The type is read per item, so it must stand on the "bg" element itself.
    const std::string& type = background->getAttributeText(attr::Background("type"));
    if (type == kParallaxType) {
        background->addSpriteChildObject(
            createItemRecord<CBackgroundSpriteInfo>(ThemeElement::BackgroundSprite, name, attributes));
    } else if (type == kVideoType) {
        CBackgroundVideoInfo* video =
            createItemRecord<CBackgroundVideoInfo>(ThemeElement::BackgroundVideo, name, attributes);
        copyRootSizeTo(video);
        background->setBackgroundVideoInfo(video);
    } else {
        background->addImageChildObject(
            createItemRecord<CBackgroundImageInfo>(ThemeElement::BackgroundImage, name, attributes));
    }
}

void CLockerXml::loadEffectTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kEffect))) {
        createSectionRecord<CEffectInfo>(ThemeElement::Effects, name, attributes);
        return;
    }
    auto* effects = dynamic_cast<CEffectInfo*>(getObject(sectionName(kEffect)));
    if (effects)
        effects->addChildObject(
            createItemRecord<CEffectItemInfo>(ThemeElement::EffectItem, name, attributes));
}

void CLockerXml::loadDecorationTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kDecoration))) {
        createSectionRecord<CDecorationInfo>(ThemeElement::Decorations, name, attributes);
        return;
    }
    auto* decorations = dynamic_cast<CDecorationInfo*>(getObject(sectionName(kDecoration)));
    if (!decorations) return;
    CXmlData* item = nullptr;
    if (themeNameEquals(name, "eff"))
        item = createItemRecord<CDecorationEffectInfo>(ThemeElement::DecorationEffect, name, attributes);
    else if (themeNameEquals(name, "sprite"))
        item = createItemRecord<CDecorationSpriteInfo>(ThemeElement::DecorationSprite, name, attributes);
    else if (themeNameEquals(name, "text"))
        item = createItemRecord<CDecorationTextInfo>(ThemeElement::DecorationText, name, attributes);
    if (!item) return;
    copyRootSizeTo(item);
    decorations->addChildObject(item);
}

void CLockerXml::loadTouchEffectTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kTouchEffect)))
        createSectionRecord<CTouchEffect>(ThemeElement::TouchEffect, name, attributes);
}
