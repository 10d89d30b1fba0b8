// The "eff" section: particle effects. Built by the particle-effect builders once they land;
// until then the section builds nothing.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"

bool COrinSence::GeneralEffects(CEffectInfo* section) {
    if (!section) return false;
    ENG_LOG_DEBUG("COrinSence", "particle effects not built yet: the \"eff\" section is left out");
    return true;
}
