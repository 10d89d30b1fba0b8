#pragma once
// What the engine's Java renderer calls on its render thread: the init each time the GL surface
// is created (the first one of the process starts the application; later ones only restore GL
// state, shaders and textures), one frame per draw, pause and resume, and the touches.
#include <jni.h>

#include <cstdint>
#include <vector>

namespace eng {
class GLView;
}

class RendererHost {
  public:
    // The whole renderer init, ending with NativeCallbackCenter.onEngineInitialized(listener).
    static void init(jobject listener, int width, int height);
    // The surface part of the init: restores GL resources when the director has a view, else
    // starts the application on a new view of width × height (sides swapped to portrait first
    // when portrait is set).
    static void setUpSurface(int width, int height, bool portrait);

    static void render();
    // Render on demand: the frame of render() (timers, actions, touches and the task queue all
    // advance) with its drawing left out when the picture cannot have changed. True when drawn.
    static bool renderIfNeeded();
    // Milliseconds until the picture may change: 0 when the next frame draws; kIdleMillisMax
    // when nothing is due before the next touch or task (or the loop is paused).
    static constexpr int64_t kIdleMillisMax = 3600 * 1000;
    static int64_t nextFrameDelayMillis();
    static void pause();
    static void resume();

    // View coordinates: pixels from the top-left of the surface.
    static void touchesBegin(int id, float x, float y);
    static void touchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                            const std::vector<float>& ys);
    static void touchesEnd(int id, float x, float y);
    static void touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                              const std::vector<float>& ys);

    // The engine's GL view (the one the launch step gives the director), or nullptr before the
    // first init.
    static eng::GLView* getGLView();
    // How many application delegates the process has made (one, after the first init).
    static int delegatesCreated();
};
