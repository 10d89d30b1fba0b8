// Placeholder until modifier files are turned into actions: every file yields no action, so
// sprites keep still and cycling backgrounds step on their timer.
#include "core/scene/CModifierActionBuilder.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "COrinSence";
}

eng::FiniteTimeAction* CModifierActionBuilder::creatModifierFromXmlPath(const std::string& path, eng::Node*,
                                                                        float, float) {
    ENG_LOG_DEBUG(kTag, "modifier actions not built yet: %s", path.c_str());
    return nullptr;
}

eng::Array* CModifierActionBuilder::GeneralOutActions(CModifierXml*, eng::Node*, float, float) {
    ENG_LOG_DEBUG(kTag, "modifier actions not built yet");
    return eng::Array::create();
}

bool CModifierActionBuilder::GeneralModifier(const std::string& path, CQMSprite*, eng::FiniteTimeAction*,
                                             float, float) {
    ENG_LOG_DEBUG(kTag, "modifier actions not built yet: %s", path.c_str());
    return false;
}

void CModifierActionBuilder::onCallbackSetAnchorPoint(eng::Array*) {
    ENG_LOG_DEBUG(kTag, "modifier actions not built yet: anchor step skipped");
}
