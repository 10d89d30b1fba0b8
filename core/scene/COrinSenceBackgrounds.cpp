// The "bg" section: a picture, a cycling picture sequence, sprite-described pictures or the
// video placeholder, fitted to the screen. Only the first node built is shown.
#include "core/scene/COrinSence.h"
#include "core/scene/QMBackgroundSprite.h"
#include "core/services/Layout.h"
#include "core/theme/CBackgroundImageInfo.h"
#include "core/theme/CBackgroundInfo.h"
#include "core/theme/CBackgroundSpriteInfo.h"
#include "core/theme/CBackgroundVideoInfo.h"
#include "core/theme/CResourceImageInfo.h"
#include "core/theme/CResourceInfo.h"
#include "core/theme/CSpriteXml.h"
#include "core/theme/ThemePaths.h"
#include "core/widgets/CQMSprite.h"

#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr const char* kTag = "COrinSence";
// Still pictures and described sprites share the first tag and a cycling sequence has the second,
// so the kind of a built background can be told from its node.
constexpr int kTagPicture = 1;
constexpr int kTagSequence = 3;

// An engine sprite of a background picture; none (with one error line) when it cannot load.
eng::Sprite* backgroundPicture(const std::string& root, CXmlData* record) {
    const eng::ScopedLogSource source = record->logSource();
    std::string path;
    if (!QM::resourceFilePath(root, QM::relationSegment(record),
                              record->getAttributeText(attr::BackgroundImage("src")), path))
        return nullptr;
    eng::Sprite* sprite = eng::Sprite::create(path);
    if (!sprite) ENG_LOG_ERROR(kTag, "#### Error : cannot load picture %s", path.c_str());
    return sprite;
}

}  // namespace

// The type picks the branch: "Video", then "AutoParallaxBackground", and for other types the
// number of image children, where two or more make a sequence. False means a null section or
// something that could not be built, but nodes added to m_pBackgrounds before a failure stay
// there.
bool COrinSence::GeneralBakcgrounds(CBackgroundInfo* section) {
    if (!section) return false;
    const eng::ScopedLogSource sectionSource = section->logSource();
    const std::string& type = section->getAttributeText(attr::Background("type"));

    if (type == "Video") {
        CBackgroundVideoInfo* video = section->getBackgroundVideoInfo();
        if (!video) return false;
        std::string path;
        // The result is not checked because the path goes no further than the debug line below.
        QM::resourceFilePath(m_themeRoot, QM::relationSegment(video),
                             video->getAttributeText(attr::BackgroundVideo("src")), path);
        ENG_LOG_DEBUG(kTag, "video background %s (%s x %s) shows nothing", path.c_str(),
                      video->getAttributeText(attr::BackgroundVideo("width")).c_str(),
                      video->getAttributeText(attr::BackgroundVideo("height")).c_str());
        // A video section counts as handled although nothing was added to m_pBackgrounds.
        return true;
    }

    if (type == "AutoParallaxBackground") {
        // The first index without a record ends the loop.
        for (std::size_t i = 0; CBackgroundSpriteInfo* record = section->getSpriteChildObject(i); ++i) {
            const eng::ScopedLogSource source = record->logSource();
            // The text is tested for being empty and is not read as a value, so "0" or "false"
            // keeps the record in. A record without it is skipped and does not fail the section.
            if (record->getAttributeText(attr::BackgroundSprite("fitHeight")).empty()) continue;
            // Running out of nodes is not a failure: the sprites built so far stay and the section
            // still returns true.
            if (!eng::SceneBudget::hasRoom(
                    eng::SceneBudget::Resource::Nodes,
                    "background sprite " + record->getAttributeText(attr::BackgroundSprite("src"))))
                break;
            const std::string& segment = QM::relationSegment(record);
            const std::string& src = record->getAttributeText(attr::BackgroundSprite("src"));
            std::string file;
            // From here on a problem with one record ends the whole section with false, unlike the
            // picture sequence below, which skips what it cannot load.
            if (!QM::spriteFilePath(m_themeRoot, segment, src, file)) return false;
            // Held for the whole iteration because the resource record taken from it is read until
            // the rotation is set.
            eng::RefPtr<CSpriteXml> description = CSpriteXml::create(false);
            if (!description->loadDataFromFile(file, "")) return false;
            CResourceInfo* resources = description->getResourceInfo();
            // The first resource alone supplies the picture and the rotation; further ones in the
            // description are not looked at.
            CResourceImageInfo* r = resources ? resources->getChildObject(0) : nullptr;
            if (!r) {
                ENG_LOG_ERROR(kTag, "#### Error : %s has no resource", file.c_str());
                return false;
            }
            const std::string& scaleText = r->getAttributeText(attr::Resource("scale"));
            const float firstScale = scaleText.empty() ? 1.0f : CXmlData::toFloat(scaleText);
            std::string picture;
            if (!QM::spriteImagePath(m_themeRoot, segment, src, r->getAttributeText(attr::Resource("src")),
                                     picture))
                return false;
            CQMSprite* sprite = CQMSprite::create(picture);
            if (!sprite) {
                ENG_LOG_ERROR(kTag, "#### Error : cannot load picture %s", picture.c_str());
                return false;
            }
            sprite->setAnchorPoint(eng::Vec2{0, 1});
            sprite->setTag(kTagPicture);
            sprite->setScale(firstScale);
            sprite->setPosition(qmp(0, 0));
            // As with fitHeight, presence decides: a rotate of "0" still moves the anchor from the
            // corner to {0.3, 0}, the point the sprite then turns about.
            if (!r->getAttributeText(attr::Resource("rotate")).empty()) {
                sprite->setAnchorPoint(eng::Vec2{0.3f, 0});
                sprite->setRotation(r->getFloatAttribute(attr::Resource("rotate")));
            }
            // The size comes from the background record, not from the loaded picture, so the fit
            // depends on what the theme states here.
            const float w = record->getFloatAttribute(attr::BackgroundSprite("width"));
            const float h = record->getFloatAttribute(attr::BackgroundSprite("height"));
            const float s = scalePerfect(w, h);
            sprite->setScale(s);
            handleSpriteScale(s, sprite, w, h);
            // Added last, so a record that fails part way leaves no half-prepared sprite in the
            // list.
            m_pBackgrounds->addObject(sprite);
        }
        return true;
    }

    // A count of zero also comes here: the lookup of child 0 then gives null and the section
    // fails.
    if (section->getImageChildCount() <= 1) {
        CBackgroundImageInfo* record = section->getImageChildObject(0);
        if (!record) return false;
        eng::Sprite* sprite = backgroundPicture(m_themeRoot, record);
        if (!sprite) return false;
        sprite->setTag(kTagPicture);
        const float x = record->getFloatAttribute(attr::BackgroundImage("x"));
        const float s = scalePerfect(record->getFloatAttribute(attr::BackgroundImage("width")),
                                     record->getFloatAttribute(attr::BackgroundImage("height")));
        sprite->setScale(s);
        // The one placement fraction stands for both directions.
        handleSpriteScale(s, sprite, x, x);
        m_pBackgrounds->addObject(sprite);
        return true;
    }

    // A picture that cannot load is left out and the order of the others is kept: of three
    // pictures with the second missing, the first and third remain.
    eng::RefPtr<eng::Array> frames = eng::Array::create();
    for (std::size_t i = 0; CBackgroundImageInfo* record = section->getImageChildObject(i); ++i) {
        if (!eng::SceneBudget::hasRoom(
                eng::SceneBudget::Resource::Nodes,
                "background picture " + record->getAttributeText(attr::BackgroundImage("src"))))
            break;
        if (eng::Sprite* sprite = backgroundPicture(m_themeRoot, record)) frames->addObject(sprite);
    }
    const float duration = section->getFloatAttribute(attr::Background("duration"));
    // Stays null, and is passed on as null, when "modify" names no ".xml" file or its path cannot
    // be resolved. The sequence is then created without an action.
    eng::FiniteTimeAction* action = nullptr;
    const std::string& modify = section->getAttributeText(attr::Background("modify"));
    if (modify.find(".xml") != std::string::npos) {
        std::string path;
        if (QM::resourceFilePath(m_themeRoot, QM::relationSegment(section), modify, path))
            action = creatModifierFromXmlPath(path, nullptr, 0, 0);
    }
    QMBackgroundSprite* sequence = QMBackgroundSprite::create(frames.get(), duration, action);
    sequence->setTag(kTagSequence);
    // A picture that does not decode after all is left out, as a missing one is.
    for (const auto& frame : *frames) {
        // The cast holds because the loop above puts nothing but engine sprites into the array.
        eng::RefPtr<eng::Sprite> sprite(static_cast<eng::Sprite*>(frame.get()));
        // The callback keeps its own references to the sequence and the sprite, so both are still
        // there if it runs after this method has returned and the local array is gone.
        whenPictureFails(
            sprite->getTexture(), [sequence = eng::RefPtr<QMBackgroundSprite>(sequence), sprite] {
                ENG_LOG_ERROR(kTag, "#### Error : %s does not decode; it is left out of the picture sequence",
                              sprite->getTexture()->getSourceFile().c_str());
                sequence->removeFrame(sprite.get());
            });
    }
    m_pBackgrounds->addObject(sequence);
    return true;
}
