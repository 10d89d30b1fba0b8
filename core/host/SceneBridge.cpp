/*
 * Forwards the host's calls to the scene builder, the label registry and the touch-effect manager.
 * Its own state is an optional replacement builder and one reference to an instance layer that is
 * not a COrinSence. At most one of the two layer slots is filled after a set, and getInstanceLayer
 * asks COrinSence first.
 */
#include "core/host/SceneBridge.h"

#include "core/scene/COrinSence.h"
#include "core/text/CFontChange.h"
#include "core/touch/CQMTouchMgr.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace SceneBridge {

namespace {
eng::RefPtr<eng::Node>& instanceLayer() {
    static eng::RefPtr<eng::Node> layer;
    return layer;
}

ThemeLayerBuilder& builder() {
    static ThemeLayerBuilder function;
    return function;
}
}  // namespace

void setThemeLayerBuilder(ThemeLayerBuilder function) {
    builder() = std::move(function);
}

eng::Node* buildThemeLayer(const std::string& rootFile, const std::string& root, int sceneType,
                           int lockType) {
    // An installed builder replaces COrinSence entirely: its nullptr goes straight back to the
    // caller, with no second try.
    if (builder()) return builder()(rootFile, root, sceneType, lockType);
    return COrinSence::buildThemeLayer(rootFile, root, sceneType, lockType);
}

void setInstanceLayer(eng::Node* layer) {
    // The scene builder's own layers live in COrinSence::m_Layer, which lets go when the layer
    // leaves the stage; anything else (test stand-ins) is held here.
    if (auto* themeLayer = dynamic_cast<COrinSence*>(layer)) {
        // Emptying this slot keeps an earlier layer from coming back once COrinSence lets go of
        // its own.
        instanceLayer() = nullptr;
        COrinSence::setInstanceLayer(themeLayer);
        return;
    }
    // Needed because a theme layer left in COrinSence would hide this one from getInstanceLayer. A
    // null layer also takes this path, so it empties both slots.
    COrinSence::setInstanceLayer(nullptr);
    instanceLayer() = layer;
}

eng::Node* getInstanceLayer() {
    if (eng::Node* themeLayer = COrinSence::getInstanceLayer()) return themeLayer;
    return instanceLayer().get();
}

void changeFontInfo(const std::string& content, float fontSize, const std::string& fontName,
                    const std::string& actionPath, float x, float y) {
    CFontChange::changeFontInfo(content, fontSize, fontName, actionPath, x, y, getInstanceLayer());
}

bool myTextPosition(float& x, float& y) {
    return CFontChange::myTextPosition(x, y);
}

void updateMyText() {
    CFontChange::updateMyText();
}

void removeMyText() {
    CFontChange::removeMyText();
}

void releaseTouchEffects() {
    CQMTouchMgr::release();
}

}  // namespace SceneBridge
