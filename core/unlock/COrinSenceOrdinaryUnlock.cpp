// The ordinary unlock control of the lock screen, placed on the scene layer by BuildSence. Not built
// yet: the lock screen shows no ordinary unlock.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"

void COrinSence::addOrdinaryUnlockLayer() {
    ENG_LOG_DEBUG("COrinSence", "ordinary unlock not built yet: addOrdinaryUnlockLayer adds nothing");
}
