/*
 * Answers with pointers to constant names, so there is nothing to free: three for lock type 0, an
 * empty list for other values, unknown ones included.
 */
#include "core/unlock/CUnlockPictures.h"

#include "core/unlock/CLockType.h"
#include "core/widgets/QMClock.h"

namespace CUnlockPictures {

std::vector<const char*> ofLockType(int lockType) {
    if (lockType != CLockType::kSlide) return {};
    return {QMClock::kBuiltInAtlas, kSlideLeftTarget, kSlideRightTarget};
}

}  // namespace CUnlockPictures
