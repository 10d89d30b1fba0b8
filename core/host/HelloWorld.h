#pragma once
// Home of the static scene factories the host pipeline uses: an empty scene, the wallpaper
// scene of the wallpaper root and the lock-screen scene of the lock-screen root, which is kept
// and handed out again until a new one is asked for. renderToTexture draws one frame into the
// off-screen texture the wallpaper service shares.
#include "engine/nodes/Layer.h"

#include <string>

namespace eng {
class RenderTexture;
class Scene;
}  // namespace eng

class HelloWorld : public eng::Layer {
  public:
    // A new empty scene (autoreleased).
    static eng::Scene* sceneVoid();
    // The wallpaper scene; empty when the theme cannot be loaded.
    static eng::Scene* scene();
    // The kept lock-screen scene, unless getNew asks for a new one (the lock type is then
    // looked at only when a scene is built). A scene without a theme layer is kept all the same.
    static eng::Scene* sceneUnlock(bool getNew, int lockType);
    // Render thread, engine context current: one director step into the shared render texture.
    static unsigned int renderToTexture();

    // The kept lock-screen scene, if any (tests).
    static eng::Scene* keptUnlockScene();
    // A scene leaves the scene stack and the director stops its actions and timers: if it is the
    // kept lock screen, it is let go, so that the next one is built moving rather than shown stopped.
    static void sceneLeavesStack(eng::Scene* scene);
    // The shared render texture, once renderToTexture has made it.
    static eng::RenderTexture* sharedRenderTexture();
    // Forgets the kept lock-screen scene (tests).
    static void resetKeptScenes();

    // The root description file of a theme root.
    static std::string rootFileOf(const std::string& root);
};
