#include "core/host/SceneBridge.h"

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
    if (builder()) return builder()(rootFile, root, sceneType, lockType);
    ENG_LOG_DEBUG("HelloWorld", "no scene builder yet: %s stays empty (scene type %d, lock type %d)",
                  rootFile.c_str(), sceneType, lockType);
    return nullptr;
}

void setInstanceLayer(eng::Node* layer) {
    instanceLayer() = layer;
}

eng::Node* getInstanceLayer() {
    return instanceLayer().get();
}

void changeFontInfo(const std::string&, float fontSize, const std::string&, const std::string&, float,
                    float) {
    ENG_LOG_DEBUG("TaskManager", "no label registry yet: font change (size %.1f) makes no label", fontSize);
}

bool myTextPosition(float&, float&) {
    return false;
}

void updateMyText() {}

void removeMyText() {}

void releaseTouchEffects() {}

}  // namespace SceneBridge
