/*
 * Creates the autoreleased TextInfo, filled with its members' default values.
 */
#include "core/theme/TextInfo.h"

TextInfo* TextInfo::create() {
    auto* info = new TextInfo();
    info->autorelease();
    return info;
}
