/*
 * Checks how the application singleton passes launch, background and foreground events to its
 * delegate, and that run() returns the delegate's launch result.
 */
#include "engine/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs each event in order; launches sets what the launch step answers.
struct RecordingDelegate : eng::ApplicationDelegate {
    std::vector<std::string> calls;
    bool launches = true;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return launches;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

TEST(Application, RunPerformsTheLaunchStepOfTheDelegate) {
    eng::Application& application = eng::Application::getInstance();
    application.setDelegate(nullptr);
    // Without a delegate there is nothing to launch, so run() reports failure.
    EXPECT_FALSE(application.run());
    application.enterBackground();  // nothing to tell: no crash

    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    EXPECT_TRUE(application.run());
    application.enterBackground();
    application.enterForeground();
    delegate.launches = false;
    EXPECT_FALSE(application.run());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "background", "foreground", "launch"}));
    // The delegate is a local, so the singleton must let go of it before it is destroyed.
    application.setDelegate(nullptr);
}

}  // namespace
