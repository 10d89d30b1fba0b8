/*
 * Constructs a line node, and deletes it if init fails.
 */
#include "core/unlock/CLine.h"

CLine* CLine::create() {
    auto* line = new CLine();
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->autorelease();
    return line;
}

CLine::~CLine() = default;
