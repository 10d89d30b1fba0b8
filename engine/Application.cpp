/*
 * Passes launch and background or foreground moves on to the registered delegate; without one, run
 * logs an error and returns false, while the moves do nothing.
 */
#include "engine/Application.h"

#include "engine/base/Log.h"

namespace eng {

Application& Application::getInstance() {
    static Application application;
    return application;
}

bool Application::run() {
    if (!delegate_) {
        ENG_LOG_ERROR("eng", "Application::run: no application delegate");
        return false;
    }
    return delegate_->applicationDidFinishLaunching();
}

void Application::enterBackground() {
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (delegate_) delegate_->applicationWillEnterForeground();
}

}  // namespace eng
