#include "core/host/HostCaches.h"

#include "engine/nodes/SpriteFrameCache.h"

namespace HostCaches {

void purgeDirectorCache() {}

void purgeAnimations() {}

void purgeSpriteFrames() {
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
}

void purgeTextures() {}

void purgeShaders() {}

void purgeFileUtils() {}

void reloadGLResources() {}

}  // namespace HostCaches
