// The slide unlock control of the lock screen, placed on the scene layer by BuildSence. Not built
// yet: the lock screen shows no slide unlock.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"

void COrinSence::addQuelmUnlockLayer() {
    ENG_LOG_DEBUG("COrinSence", "slide unlock not built yet: addQuelmUnlockLayer adds nothing");
}
