/*
 * Hands out blank particle records, autoreleased and without attributes until filled.
 */
#include "core/theme/CParticleInfo.h"

CParticleInfo* CParticleInfo::create() {
    return autoreleased(new CParticleInfo());
}
