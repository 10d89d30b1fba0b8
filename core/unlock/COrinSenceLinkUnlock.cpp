// Lock type 2's pattern unlock, placed on the scene layer by BuildSence.
#include "core/scene/COrinSence.h"
#include "core/unlock/CCLinkingLayer.h"

#include "engine/base/Log.h"

void COrinSence::addLinkUnlockLayer() {
    CCLinkingLayer* layer = CCLinkingLayer::createPlaced();
    if (!layer) {
        ENG_LOG_ERROR("COrinSence", "addLinkUnlockLayer: the pattern layer cannot be made");
        return;
    }
    ENG_LOG_DEBUG("COrinSence", "addLinkUnlockLayer");
    addChild(layer);
}
