#include "core/host/HostCaches.h"

#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace HostCaches {

// What the director keeps on its own account are the pictures nobody shows any more.
void purgeDirectorCache() {
    eng::TextureCache::getInstance().removeUnusedTextures();
}

void purgeAnimations() {
    eng::AnimationCache::getInstance().purge();
}

void purgeSpriteFrames() {
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
}

void purgeTextures() {
    eng::TextureCache::getInstance().purge();
}

void purgeShaders() {
    eng::ShaderCache::getInstance().purge();
}

// File lookups are not cached by the engine's file utilities: nothing to forget.
void purgeFileUtils() {}

void reloadGLResources() {
    eng::Renderer::getInstance().backend().forgetState();
    eng::ShaderCache::getInstance().reloadDefaultShaders();
    eng::DrawPrimitives::init();
    eng::TextureCache::getInstance().reloadAllTextures();
}

}  // namespace HostCaches
