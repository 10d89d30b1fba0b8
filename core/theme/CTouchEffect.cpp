/*
 * Creates the touch-effect record, already autoreleased, for callers outside the class.
 */
#include "core/theme/CTouchEffect.h"

CTouchEffect* CTouchEffect::create() {
    return autoreleased(new CTouchEffect());
}

CTouchEffect::CTouchEffect() {}
