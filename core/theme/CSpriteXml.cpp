/*
 * Sorts the elements of a sprite description into records while it is being parsed. The base class
 * tracks the open section and hands its index to loadSectionData, which picks the loader. A
 * section element creates the section's record, and further elements in the resource and click
 * sections are appended to it, so a section has to open before its items arrive. The getters read
 * the finished records from the parser's own dictionary.
 */
#include "core/theme/CSpriteXml.h"

#include "core/theme/CClickEventInfo.h"
#include "core/theme/CResourceImageInfo.h"
#include "core/theme/ThemeTables.h"

namespace {
// The values index the section table given to the constructor, so both must keep the same order.
enum SpriteSection : std::size_t { kSprite = 0, kClick = 1, kResource = 2, kModify = 3, kB2BodyDef = 4 };
}

CSpriteXml* CSpriteXml::create(bool diy) {
    return autoreleased(new CSpriteXml(diy));
}

CSpriteXml::CSpriteXml(bool diy) : CSectionXml(diy, szSpiteXmlTag, kSpiteXmlTagCount) {}

CResourceInfo* CSpriteXml::getResourceInfo() const {
    return dynamic_cast<CResourceInfo*>(getObject("res"));
}

CClickInfo* CSpriteXml::getClickInfo() const {
    return dynamic_cast<CClickInfo*>(getObject("click"));
}

void CSpriteXml::loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) {
    switch (section) {
        case kSprite:
            loadSpiteTagData(name, attributes);
            break;
        case kClick:
            loadClickTagData(name, attributes);
            break;
        case kResource:
            loadResourcesTagData(name, attributes);
            break;
        case kModify:
            loadModifierTagData(name, attributes);
            break;
        case kB2BodyDef:
            loadB2BodyDefTagData(name, attributes);
            break;
        default:
            loadOtherTagData(name, attributes);
            break;
    }
}

void CSpriteXml::textHandler(std::string_view text) {
    // Without the section test, text handed over in another section would overwrite the attribute.
    if (m_nCurrentSection == kModify) setAttribute(eng::String::create(text), sectionName(kModify));
}

void CSpriteXml::loadSpiteTagData(std::string_view name, const Attributes& attributes) {
    // Unknown elements ahead of the first section also land here; unless filtered by name, their
    // attributes would mix with the root's.
    if (themeNameEquals(name, sectionName(kSprite)))
        loadRootAttributes(ThemeElement::SpriteRoot, name, attributes);
}

void CSpriteXml::loadResourcesTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kResource))) {
        createSectionRecord<CResourceInfo>(ThemeElement::Resources, name, attributes);
        return;
    }
    // The lookup is repeated for each item, so items go to the newest record: two equally spelled
    // sections with 3 and 2 items leave only the last 2.
    auto* resources = dynamic_cast<CResourceInfo*>(getObject(sectionName(kResource)));
    if (resources)
        resources->addChildObject(
            createItemRecord<CResourceImageInfo>(ThemeElement::ResourceItem, name, attributes));
}

void CSpriteXml::loadClickTagData(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, sectionName(kClick))) {
        createSectionRecord<CClickInfo>(ThemeElement::Click, name, attributes);
        return;
    }
    auto* clicks = dynamic_cast<CClickInfo*>(getObject(sectionName(kClick)));
    if (clicks)
        clicks->addChildObject(createItemRecord<CClickEventInfo>(ThemeElement::ClickItem, name, attributes));
}

void CSpriteXml::loadModifierTagData(std::string_view name, const Attributes&) {
    if (themeNameEquals(name, sectionName(kModify))) markRead(ThemeElement::SpriteModify);
}

void CSpriteXml::loadB2BodyDefTagData(std::string_view name, const Attributes& attributes) {
    // Elements nested in this section leave nothing behind, since the record takes just the
    // section element's own attributes.
    if (themeNameEquals(name, sectionName(kB2BodyDef)))
        createSectionRecord<CB2BodyDefInfo>(ThemeElement::B2BodyDef, name, attributes);
}
