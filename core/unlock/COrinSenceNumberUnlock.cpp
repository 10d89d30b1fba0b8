// Lock type 3's PIN unlock, placed on the scene layer by BuildSence.
#include "core/scene/COrinSence.h"
#include "core/scene/Layout.h"
#include "core/unlock/CCNumberLayer.h"

#include "engine/base/Log.h"

namespace {
constexpr float kPlacedX = 0.2f, kPlacedY = 0.8f;
}

void COrinSence::addNumberUnlockLayer() {
    CCNumberLayer* layer = CCNumberLayer::createPlaced(qmp(kPlacedX, kPlacedY));
    if (!layer) {
        ENG_LOG_ERROR("COrinSence", "addNumberUnlockLayer: the PIN layer cannot be made");
        return;
    }
    ENG_LOG_DEBUG("COrinSence", "addNumberUnlockLayer");
    addChild(layer);
}
