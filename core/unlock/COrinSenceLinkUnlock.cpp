// The pattern unlock control of the lock screen, placed on the scene layer by BuildSence. Not built
// yet: the lock screen shows no pattern unlock.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"

void COrinSence::addLinkUnlockLayer() {
    ENG_LOG_DEBUG("COrinSence", "pattern unlock not built yet: addLinkUnlockLayer adds nothing");
}
