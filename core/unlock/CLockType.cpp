/*
 * Defines the shared record of the last built lock type, kSlide (0) until a build sets it.
 */
#include "core/unlock/CLockType.h"

int CLockType::s_lastBuilt = CLockType::kSlide;
