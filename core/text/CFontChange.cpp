#include "core/text/CFontChange.h"

#include "core/services/Layout.h"
#include "core/text/CEffectAdapter.h"
#include "core/text/CLabelBase.h"
#include "core/text/CLabelFactory.h"
#include "core/text/CQuelmTextMgr.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

namespace CFontChange {

namespace {
constexpr const char* kTag = "TaskManager";
}

CLabelBase* changeFontInfo(const std::string& content, float fontSize, const std::string& fontName,
                           const std::string& actionPath, float x, float y, eng::Node* layer) {
    CQuelmTextMgr* registry = CQuelmTextMgr::getInstance();
    // The reference held here keeps the old label alive after removeFromParent, while its
    // replacement is made and registered.
    eng::RefPtr<CLabelBase> label(registry->getQuelmTextByTag(CQuelmTextMgr::kMyTextTag));
    const int type = CEffectAdapter::analysisLabelType(actionPath);
    // On this path fontName, x, y and layer are not read. setString wraps the new text at the old
    // size first; setFontSize then works the wrap width out again, so the final layout fits both.
    if (label && label->getLabelType() == type) {
        label->setString(content);
        label->setFontSize(fontSize);
        return label.get();
    }
    eng::Vec2 position;
    if (label) {
        // Stopped before its position is read: the base stopAnimation puts the label back at its
        // resting place, so the new label does not inherit a point in mid-movement.
        label->stopAnimation();
        position = label->getPosition();
        label->removeFromParent(true);
    } else {
        position = qmp(x, y);
    }
    CLabelBase* created = CLabelFactory::shareLabelFactory()->createLabel(
        type, content.c_str(), true, eng::TextHAlignment::Left, fontName.c_str(), fontSize);
    if (!created) {
        // The host's texts stay out of the log.
        ENG_LOG_WARN(kTag, "font change: no label of style %d could be made", type);
        return registry->getQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
    }
    created->setPosition(position);
    registry->setQuelmText(created, CQuelmTextMgr::kMyTextTag);
    if (layer)
        layer->addChild(created, kLabelZOrder, kLabelTag);
    else
        ENG_LOG_WARN(kTag, "font change: no instance layer to show the label on");
    // Comes after setPosition, as the base startAnimation takes the current position as the one to
    // rest at.
    created->startAnimation();
    return created;
}

bool myTextPosition(float& x, float& y) {
    CLabelBase* label = CQuelmTextMgr::getInstance()->getQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
    if (!label) return false;
    label->setAnchorPoint({0.5f, 0.5f});
    x = label->getXPosition();
    y = label->getYPosition();
    return true;
}

void updateMyText() {
    if (CLabelBase* label = CQuelmTextMgr::getInstance()->getQuelmTextByTag(CQuelmTextMgr::kMyTextTag))
        label->updateLabel();
}

void removeMyText() {
    CQuelmTextMgr::getInstance()->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
}

CLabelBase* createDecorationLabel(const std::string& resourcePath, const std::string& src,
                                  const std::string& content, const std::string& fontName, float fontSize) {
    // The factory is shared, so the resource path set here also holds for labels made later, those
    // of changeFontInfo included, until another call replaces it.
    CLabelFactory* factory = CLabelFactory::shareLabelFactory();
    factory->setResourcePath(resourcePath.c_str());
    const int type = CEffectAdapter::analysisLabelType(src);
    return factory->createLabel(type, content.c_str(), false, eng::TextHAlignment::Left, fontName.c_str(),
                                fontSize);
}

std::vector<std::string> decorationLabelPictures(const std::string& resourcePath, const std::string& src) {
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string& assets = files.getAssetRoot();
    std::vector<std::string> paths;
    if (assets.empty()) return paths;
    // As the file utilities find it; a plain look first, as the check that the name stays
    // inside the directory resolves links and most names are not there.
    const auto find = [&files](const std::string& directory, const char* name, std::string& path) {
        return files.isFileExist(eng::FileUtils::normalizePath(eng::FileUtils::joinPath(directory, name))) &&
               eng::FileUtils::resolveInside(directory, name, path) && files.isFileExist(path);
    };
    // A style without a picture, such as the fade style, gives an empty list here and so an empty
    // result.
    for (const char* name : CLabelFactory::maskPictures(CEffectAdapter::analysisLabelType(src))) {
        std::string path;
        // The factory puts the resource directory on the search paths, before the assets.
        if (!resourcePath.empty() && find(resourcePath, name, path)) continue;
        if (find(assets, name, path)) paths.push_back(std::move(path));
    }
    return paths;
}

// A nullptr from createDecorationLabel may be passed straight in; the registered label then stays
// as it was.
void startAndRegister(CLabelBase* label) {
    if (!label) return;
    label->startAnimation();
    CQuelmTextMgr::getInstance()->setQuelmText(label, CQuelmTextMgr::kMyTextTag);
}

}  // namespace CFontChange
