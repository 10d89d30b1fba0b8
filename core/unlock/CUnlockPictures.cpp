/*
 * Answers which pictures to preload for a lock type: three for type 0, an empty list otherwise.
 */
#include "core/unlock/CUnlockPictures.h"

#include "core/widgets/QMClock.h"

namespace CUnlockPictures {

namespace {
constexpr int kSlideLockType = 0;
}

std::vector<const char*> ofLockType(int lockType) {
    if (lockType != kSlideLockType) return {};
    return {QMClock::kBuiltInAtlas, kSlideLeftTarget, kSlideRightTarget};
}

}  // namespace CUnlockPictures
