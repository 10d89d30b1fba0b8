#pragma once
// The engine application of the host process: its launch step starts the director at 30 frames
// per second on an empty scene, and it keeps the two theme roots the host sets, the wallpaper
// root (starting at the "lwp" folder of the application's files directory) and the lock-screen
// root (empty until the first lock-screen reload).
#include "engine/Application.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"

#include <string>

class AppDelegate : public eng::ApplicationDelegate {
  public:
    static constexpr double kAnimationInterval = 1.0 / 30;

    // Sets the wallpaper root to its default and registers with the engine application.
    AppDelegate();
    ~AppDelegate() override;

    // The delegate of the process, once the first renderer init has made it.
    static AppDelegate* getInstance();

    // The view the launch step gives the director (the renderer init sets it first).
    void setGLView(eng::GLView* view);
    eng::GLView* getGLView() const { return m_view.get(); }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A null path leaves the root as it is.
    static void setAppExecPath(const char* path);
    static std::string getAppExecPath();
    static void setAppUnlockExecPath(const char* path);
    static std::string getAppUnlockExecPath();

    // The application's private files directory followed by "/lwp".
    static std::string defaultWallpaperRoot();

  private:
    eng::RefPtr<eng::GLView> m_view;
    eng::ApplicationDelegate* m_previous = nullptr;
};
