// The ordinary unlock with its pull handle; no lock type selects it, the builder offers it.
#include "core/scene/COrinSence.h"
#include "core/unlock/CCOrdinaryLayer.h"

#include "engine/base/Log.h"

void COrinSence::addOrdinaryUnlockLayer() {
    CCOrdinaryLayer* layer = CCOrdinaryLayer::createPlaced();
    if (!layer) {
        ENG_LOG_ERROR("COrinSence", "addOrdinaryUnlockLayer: the ordinary layer cannot be made");
        return;
    }
    ENG_LOG_DEBUG("COrinSence", "addOrdinaryUnlockLayer");
    addChild(layer);
}
