#pragma once
// The engine caches the host pipeline purges (the clear and unlock-type commands, reloads with
// release, the release task) and the GL resources it restores after a surface re-creation.
namespace HostCaches {

void purgeDirectorCache();
void purgeAnimations();
void purgeSpriteFrames();
void purgeTextures();
void purgeShaders();
void purgeFileUtils();

// After a new GL surface: cached GL state invalidated, default shaders and primitive drawing
// set up again, every texture of the texture cache (and those made in memory) reloaded.
void reloadGLResources();

}  // namespace HostCaches
