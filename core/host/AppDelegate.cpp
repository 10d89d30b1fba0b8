#include "core/host/AppDelegate.h"

#include "core/host/HelloWorld.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kTag = "AppDelegate";

// A function-local static is built on first use, so the root exists even when another static
// initialiser asks for it.
std::string& wallpaperRoot() {
    static std::string root;
    return root;
}

std::string& lockScreenRoot() {
    static std::string root;
    return root;
}

// Android gives each application a private files directory named after its package, which is
// the process name; elsewhere the user's data directory stands in for it.
std::string filesDirectory() {
#ifdef __ANDROID__
    // Arguments in this file are separated by NUL bytes, so reading up to the first one yields the
    // process name: com.example.app leads to /data/data/com.example.app/files.
    std::ifstream cmdline("/proc/self/cmdline");
    std::string package;
    std::getline(cmdline, package, '\0');
    if (!package.empty()) return "/data/data/" + package + "/files";
#endif
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/themecore";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/themecore";
    return "/tmp/themecore";
}

}  // namespace

static AppDelegate* g_instance = nullptr;

AppDelegate::AppDelegate() {
    setAppExecPath(defaultWallpaperRoot().c_str());
    g_instance = this;
    m_previous = eng::Application::getInstance().getDelegate();
    eng::Application::getInstance().setDelegate(this);
}

AppDelegate::~AppDelegate() {
    // Unregisters only while this object is still the registered delegate, so destroying an older
    // one leaves a newer one in place.
    if (eng::Application::getInstance().getDelegate() == this)
        eng::Application::getInstance().setDelegate(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

AppDelegate* AppDelegate::getInstance() {
    return g_instance;
}

std::string AppDelegate::defaultWallpaperRoot() {
    return filesDirectory() + "/lwp";
}

void AppDelegate::setAppExecPath(const char* path) {
    // Only null is ignored; an empty path does replace the root.
    if (path) wallpaperRoot() = path;
}

std::string AppDelegate::getAppExecPath() {
    return wallpaperRoot();
}

void AppDelegate::setAppUnlockExecPath(const char* path) {
    if (path) lockScreenRoot() = path;
}

std::string AppDelegate::getAppUnlockExecPath() {
    return lockScreenRoot();
}

void AppDelegate::setGLView(eng::GLView* view) {
    m_view = view;
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = m_view.get();
    if (!director || !view) {
        ENG_LOG_ERROR(kTag, "applicationDidFinishLaunching: no director or GL view, cannot start");
        return false;
    }
    director->setOpenGLView(view);
    director->setAnimationInterval(kAnimationInterval);
    director->runWithScene(HelloWorld::sceneVoid());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (eng::Director* director = eng::Director::getInstance()) director->stopAnimation();
    ENG_LOG_DEBUG(kTag, "applicationDidEnterBackground");
}

void AppDelegate::applicationWillEnterForeground() {
    ENG_LOG_DEBUG(kTag, "applicationWillEnterForeground");
    if (eng::Director* director = eng::Director::getInstance()) director->startAnimation();
}
