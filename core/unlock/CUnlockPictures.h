#pragma once
// The packaged pictures the scene builder's unlock controls load while a lock screen is built,
// so that the builder can have them decoded ahead, on worker threads, while it makes the
// theme's nodes. Names are as the controls ask for them; the file utilities resolve them.
#include <vector>

namespace CUnlockPictures {

// The target markers either side of the slide handle (lock type 0).
inline constexpr const char* kSlideLeftTarget = "ref.png";
inline constexpr const char* kSlideRightTarget = "lock.png";

// What the controls of the lock type load as they are made: the slide layer's clock atlas and
// target markers for type 0. The slide handle, the clock layer of types 1 to 3, the pattern
// and the PIN keypad load theirs on entering the stage, after the build; they are not listed.
std::vector<const char*> ofLockType(int lockType);

}  // namespace CUnlockPictures
