// The clock layer control of the lock screen, placed on the scene layer by BuildSence. Not built
// yet: the lock screen shows no clock layer.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"

void COrinSence::addClockLayer() {
    ENG_LOG_DEBUG("COrinSence", "clock layer not built yet: addClockLayer adds nothing");
}
