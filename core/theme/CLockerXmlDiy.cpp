// The DIY merge of CLockerXml: sub-themes under "diy/background", "diy/templates" and
// "diy/decoration" are read as locker files of their own and their background, decoration and
// effect records appended to this theme's as clones that resolve in the sub-theme's resources.
#include "core/theme/CDecorationEffectInfo.h"
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CDecorationSpriteInfo.h"
#include "core/theme/CDecorationTextInfo.h"
#include "core/theme/CLockerXml.h"
#include "core/theme/QMDirectory.h"
#include "core/theme/ThemePaths.h"

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace {

// Each of these paths is used twice: joined to the theme root to find the directory, and as the
// prefix of the relation paths handed to its sub-themes.
constexpr std::string_view kBackgroundKind = "diy/background";
constexpr std::string_view kTemplatesKind = "diy/templates";
constexpr std::string_view kDecorationKind = "diy/decoration";

using MergeOperation = bool (CLockerXml::*)(const std::string&, const std::string&);

// Merges every sub-theme listed in kindDirectory; relationKind is the kind's path below the
// theme root, giving the relation path "<kind>/<name>/resource".
bool loadDiyKind(CLockerXml& locker, const std::string& kindDirectory, std::string_view relationKind,
                 MergeOperation merge) {
    // The list owns the strings, so the name reference taken in the loop stays valid while the
    // sub-themes are merged.
    eng::RefPtr<eng::Array> names(eng::Array::create());
    // A failed listing returns false, which makes loadDiyDataFromFile give up the remaining kinds;
    // a single sub-theme that fails does not.
    if (!QM::getSubDirectoryList(kindDirectory, names.get())) return false;
    for (eng::Ref* object : *names) {
        const std::string& name = static_cast<eng::String*>(object)->getString();
        // For the kind "diy/background" and a sub-directory "snow" this gives
        // "diy/background/snow/resource". It is relative to the theme root, while lockerFile is
        // the path that is opened.
        std::string relationPath = std::string(relationKind) + "/" + name + "/resource";
        // The kind directory is the root here: a "resource" link leading out of it is refused.
        std::string lockerFile;
        if (!QM::diyLockerFilePath(kindDirectory, kindDirectory, name, lockerFile)) continue;
        // A sub-theme that does not load is skipped; the loader has said why.
        (locker.*merge)(lockerFile, relationPath);
    }
    // True means that the directory could be listed, even when no sub-theme in it was merged.
    return true;
}

// The sub-theme is read into a parser of its own, so a file that fails to load leaves the target
// locker's records as they were. The parser is held until the merge has cloned what it needs.
bool mergeDiyFile(CLockerXml& locker, const std::string& lockerFile, const std::string& relationPath) {
    if (lockerFile.empty()) return false;
    // The flag has to be true: mergeDiyLocker refuses a locker whose isDiy() is false.
    eng::RefPtr<CLockerXml> subTheme(CLockerXml::create(true));
    if (!subTheme->loadDataFromFile(lockerFile, relationPath)) return false;
    return locker.mergeDiyLocker(subTheme.get());
}

// A kind directory that leads out of the theme root (a "diy" link elsewhere) merges nothing,
// like a missing one, and loading goes on with the next kind.
bool loadDiyKindUnderRoot(CLockerXml& locker, const std::string& themeRoot, std::string_view kind,
                          bool (CLockerXml::*load)(const std::string&)) {
    std::string kindDirectory = themeRoot + "/" + std::string(kind);
    // This check must come before the load, because loadDiyKind takes the directory it is given as
    // the root for its own path checks. Returning true keeps the && chain in loadDiyDataFromFile
    // going.
    if (!QM::isThemePathInside(themeRoot, kindDirectory, {})) return true;
    return (locker.*load)(kindDirectory);
}

}  // namespace

bool CLockerXml::loadDiyDataFromFile(const std::string& themeRoot) {
    if (themeRoot.empty()) return false;
    // The order of the calls is the order in which records are appended. The first kind to return
    // false ends the chain, and what earlier kinds merged stays in place. A second call on the
    // same locker appends the same records again.
    return loadDiyKindUnderRoot(*this, themeRoot, kBackgroundKind, &CLockerXml::loadDiyBackgroundData) &&
           loadDiyKindUnderRoot(*this, themeRoot, kTemplatesKind, &CLockerXml::loadDiyTemplatesData) &&
           loadDiyKindUnderRoot(*this, themeRoot, kDecorationKind, &CLockerXml::loadDiyDecorationData);
}

bool CLockerXml::loadDiyBackgroundData(const std::string& kindDirectory) {
    return loadDiyKind(*this, kindDirectory, kBackgroundKind, &CLockerXml::mergeDiyBackground);
}

bool CLockerXml::loadDiyTemplatesData(const std::string& kindDirectory) {
    if (kindDirectory.empty()) return false;
    return loadDiyKind(*this, kindDirectory, kTemplatesKind, &CLockerXml::mergeDiyTemplates);
}

bool CLockerXml::loadDiyDecorationData(const std::string& kindDirectory) {
    if (kindDirectory.empty()) return false;
    return loadDiyKind(*this, kindDirectory, kDecorationKind, &CLockerXml::mergeDiyDecoration);
}

// The kind does not limit what is merged: decorations and effects found in a background sub-theme
// are taken as well. It shows only in the relation path built by loadDiyKind.
bool CLockerXml::mergeDiyBackground(const std::string& lockerFile, const std::string& relationPath) {
    return mergeDiyFile(*this, lockerFile, relationPath);
}

bool CLockerXml::mergeDiyTemplates(const std::string& lockerFile, const std::string& relationPath) {
    return mergeDiyFile(*this, lockerFile, relationPath);
}

bool CLockerXml::mergeDiyDecoration(const std::string& lockerFile, const std::string& relationPath) {
    return mergeDiyFile(*this, lockerFile, relationPath);
}

bool CLockerXml::mergeDiyLocker(CLockerXml* other) {
    if (other == nullptr || !other->isDiy()) return false;
    // Each merge accepts null, so a section the sub-theme does not have adds nothing and needs no
    // check here.
    mergeBackgroundInfo(other->getBackgroundInfo());
    mergeDecorationInfo(other->getDecorationInfo());
    mergeEffectInfo(other->getEffectInfo());
    return true;
}

void CLockerXml::mergeBackgroundInfo(CBackgroundInfo* background) {
    if (background == nullptr) return;
    CBackgroundInfo* own = getBackgroundInfo();
    if (own == nullptr) {
        own = CBackgroundInfo::create();
        for (const ThemeAttribute key :
             {ThemeAttribute(attr::Background("duration")), ThemeAttribute(attr::Background("type")),
              ThemeAttribute(attr::Background("modify"))})
            own->setAttribute(eng::String::create(background->getAttributeText(key)), key.name());
        background->copyOriginTo(own);
        setObject("bg", own);
    }
    // Counts are taken first so that merging a record into itself cannot run forever.
    const std::size_t images = background->getImageChildCount();
    for (std::size_t i = 0; i < images; ++i) {
        if (CBackgroundImageInfo* image = background->getImageChildObject(i))
            own->addImageChildObject(image->clone());
    }
    const std::size_t sprites = background->getSpriteChildCount();
    for (std::size_t i = 0; i < sprites; ++i) {
        if (CBackgroundSpriteInfo* sprite = background->getSpriteChildObject(i))
            own->addSpriteChildObject(sprite->clone());
    }
    if (CBackgroundVideoInfo* video = background->getBackgroundVideoInfo())
        own->setBackgroundVideoInfo(video->clone());
}

// Clones go in after the items already present, in the sub-theme's order. A section created here
// starts as a bare list, since only the items are taken from effects.
void CLockerXml::mergeEffectInfo(CEffectInfo* effects) {
    if (effects == nullptr) return;
    CEffectInfo* own = getEffectInfo();
    if (own == nullptr) {
        own = CEffectInfo::create();
        setObject("eff", own);
    }
    const std::size_t count = effects->getChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (CEffectItemInfo* item = effects->getChildObject(i)) own->addChildObject(item->clone());
    }
}

void CLockerXml::mergeDecorationInfo(CDecorationInfo* decorations) {
    if (decorations == nullptr) return;
    CDecorationInfo* own = getDecorationInfo();
    if (own == nullptr) {
        own = CDecorationInfo::create();
        setObject("decorate", own);
    }
    const std::size_t count = decorations->getChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        CXmlData* item = decorations->getChildObject(i);
        // The kind picks the class to expect and the cast confirms it before cloning, so an item
        // whose class does not match its kind is skipped. The cast also gives clone() and
        // addChildObject() the concrete type.
        switch (CDecorationFlag::decorationKindOf(item)) {
            case kDecorationSprite:
                if (auto* sprite = dynamic_cast<CDecorationSpriteInfo*>(item))
                    own->addChildObject(sprite->clone());
                break;
            case kDecorationEffect:
                if (auto* effect = dynamic_cast<CDecorationEffectInfo*>(item))
                    own->addChildObject(effect->clone());
                break;
            case kDecorationText:
                if (auto* text = dynamic_cast<CDecorationTextInfo*>(item)) own->addChildObject(text->clone());
                break;
            // An item of any other kind is left out of the merge.
            default:
                break;
        }
    }
}
