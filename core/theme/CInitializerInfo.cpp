/*
 * Creates the autoreleased record that CEffectXml fills with initializer items.
 */
#include "core/theme/CInitializerInfo.h"

CInitializerInfo* CInitializerInfo::create() {
    return autoreleased(new CInitializerInfo());
}
