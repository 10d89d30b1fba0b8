/*
 * Outside code gets its records from create(), since the constructor is protected.
 */
#include "core/theme/CResourceImageInfo.h"

CResourceImageInfo* CResourceImageInfo::create() {
    return autoreleased(new CResourceImageInfo());
}

CResourceImageInfo::CResourceImageInfo() {}
