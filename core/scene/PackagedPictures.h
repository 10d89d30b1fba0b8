#pragma once
// The packaged pictures a build will load, queued for the decode workers as soon as the
// builder knows them, so that they decode while it makes the theme's nodes. The theme's own
// pictures are queued with the theme root; pictures the texture cache already holds are not
// queued, as nothing would take their pixels. Only names and paths are handled here.
#include <string>

class CDecorationInfo;

namespace QM {

// The masks of the labels of the section's text decorations; resource paths as the
// decoration builder gives them to its labels.
void prefetchLabelPictures(const CDecorationInfo* section, const std::string& themeRoot);
// The pictures the unlock controls of the lock type load while the lock screen is built,
// resolved with the search paths as they are now: call it when they stay so until then.
void prefetchUnlockPictures(int lockType);

}  // namespace QM
