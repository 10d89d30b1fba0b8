// The PIN unlock control of the lock screen, placed on the scene layer by BuildSence. Not built
// yet: the lock screen shows no PIN unlock.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"

void COrinSence::addNumberUnlockLayer() {
    ENG_LOG_DEBUG("COrinSence", "PIN unlock not built yet: addNumberUnlockLayer adds nothing");
}
