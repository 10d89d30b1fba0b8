// The "decorate" section: sprites from sprite directories, particle effects (".plist" files
// or effect directories) and animated texts, in file order. A sprite item may instead install
// the ripple touch effect and a ".plist" item the touch particle; a later one replaces an
// earlier one as the touch effect.
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/ThemePaths.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"

#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace {

// Builds the decoration items one after another, each by the builder for its kind. Sprites,
// effects and texts that are to be drawn end up in m_pDecorations, while touch effects go to
// CQMTouchMgr instead and are not drawn from that array. Builders resolve a directory and a file
// from the theme root first, register the directory with useSearchDirectory, and only then load.
// Text skips that path and gets its label from createDecorationLabel.
constexpr const char* kTag = "COrinSence";
// Used twice: as the globalEffect value that selects the ripple, and as the type name handed to
// the touch manager.
constexpr const char* kRippleEffect = "Ripple";
// The packaged picture of the ripple surface (replaced by the background's when there is one).
constexpr const char* kRippleTexture = "lwp/ripple_texture.png";

// A text item's "fontname" is a family name. A value with a path separator names a font file of
// the theme: it is found inside the theme as its pictures are, or refused, and the default face
// draws the text; a theme never makes the font library open a file of its choosing elsewhere.
std::string themeFont(const std::string& themeRoot, const std::string& segment, const std::string& fontName,
                      const std::string& itemName) {
    if (fontName.find('/') == std::string::npos) return fontName;
    std::string path;
    if (QM::resourceFilePath(themeRoot, segment, fontName, path) &&
        eng::FileUtils::getInstance().isFileExist(path))
        return eng::FileUtils::normalizePath(path);
    ENG_LOG_ERROR(kTag,
                  "#### Error : text decoration '%s': font file '%s' refused: no such file inside the theme; "
                  "the default face draws the text",
                  itemName.c_str(), fontName.c_str());
    return {};
}

}  // namespace

bool COrinSence::GeneralDecorations(CDecorationInfo* section) {
    if (!section) return false;
    for (std::size_t i = 0; CXmlData* item = section->getChildObject(i); ++i) {
        const eng::ScopedLogSource source = item->logSource();
        // Nodes are never given back during a build: once they are spent, every later item is too.
        if (!eng::SceneBudget::hasRoom(eng::SceneBudget::Resource::Nodes,
                                       "decoration " + std::to_string(i + 1)))
            break;
        switch (CDecorationFlag::decorationKindOf(item)) {
            case kDecorationSprite:
                BuildDecorationSprite(item);
                break;
            case kDecorationEffect:
                BuildDecorationEffect(item);
                break;
            case kDecorationText:
                BuildDecorationText(item);
                break;
            default:
                break;
        }
    }
    return true;
}

bool COrinSence::BuildDecorationSprite(CXmlData* item) {
    if (item->getAttributeText(attr::DecorationSprite("globalEffect")) == kRippleEffect) {
        CZaviRippleSprite* ripple = CZaviRippleSprite::rippleSpriteWithFile(kRippleTexture);
        if (!ripple) {
            ENG_LOG_ERROR(kTag, "#### Error : cannot load %s: no ripple touch effect", kRippleTexture);
            return false;
        }
        ripple->setAnchorPoint({0, 1});
        ripple->setPosition({0, 0});
        ripple->setScale(scaleMaxR(CQMTouchMgr::kRippleDesignWidth, CQMTouchMgr::kRippleDesignHeight));
        CQMTouchMgr* manager = CQMTouchMgr::getInstance();
        manager->setCurrentEffect(ripple);
        manager->setRippleRunningTime(0);
        manager->setCurrentType(eng::String::create(kRippleEffect));
        return true;
    }
    const std::string& segment = QM::relationSegment(item);
    const std::string& src = item->getAttributeText(attr::DecorationSprite("src"));
    std::string dir, file;
    if (!QM::resourceDirectoryPath(m_themeRoot, segment, src, dir) ||
        !QM::spriteFilePath(m_themeRoot, segment, src, file))
        return false;
    useSearchDirectory(dir);
    return BuildSpites(file, item->getFloatAttribute(attr::DecorationSprite("x")),
                       item->getFloatAttribute(attr::DecorationSprite("y")),
                       item->getAttributeText(attr::DecorationSprite("name")), dir,
                       item->getFloatAttribute(attr::DecorationSprite("width")),
                       item->getFloatAttribute(attr::DecorationSprite("height")));
}

bool COrinSence::BuildDecorationEffect(CXmlData* item) {
    const std::string& src = item->getAttributeText(attr::DecorationEffect("src"));
    if (src.find(".plist") != std::string::npos) return BuildDefinitionFileEffect(item, m_pDecorations.get());
    const std::string& segment = QM::relationSegment(item);
    std::string dir, file;
    if (!QM::resourceDirectoryPath(m_themeRoot, segment, src, dir) ||
        !QM::effectFilePath(m_themeRoot, segment, src, file))
        return false;
    useSearchDirectory(dir);
    return BuildEffects(file, true);
}

bool COrinSence::BuildDecorationText(CXmlData* item) {
    DecorationText text;
    const std::string& segment = QM::relationSegment(item);
    text.resourcePath = m_themeRoot + "/" + segment;
    text.src = item->getAttributeText(attr::DecorationText("src"));
    text.content = item->getAttributeText(attr::DecorationText("content"));
    const std::string& name = item->getAttributeText(attr::DecorationText("name"));
    if (!eng::SceneBudget::spend(eng::SceneBudget::Resource::TextBytes, text.content.size(),
                                 "text decoration '" + name + "'"))
        return false;
    text.fontName =
        themeFont(m_themeRoot, segment, item->getAttributeText(attr::DecorationText("fontname")), name);
    text.fontSize = static_cast<float>(item->getIntAttribute(attr::DecorationText("fontsize")));
    eng::Node* label = createDecorationLabel(text);
    if (!label) {
        ENG_LOG_DEBUG(kTag, "text decoration '%s' made no label",
                      item->getAttributeText(attr::DecorationText("name")).c_str());
        return false;
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(qmp(item->getFloatAttribute(attr::DecorationText("x")),
                           item->getFloatAttribute(attr::DecorationText("y")),
                           item->getFloatAttribute(attr::DecorationText("width")),
                           item->getFloatAttribute(attr::DecorationText("height"))));
    // Always this key: a later text item replaces an earlier one there.
    registerQuelmText(label);
    m_names.decorations()->setObject(label, item->getAttributeText(attr::DecorationText("name")));
    m_pDecorations->addObject(label);
    return true;
}
