#pragma once
// Scene tests through the host's scene factories: the real theme-layer builder, no kept
// scenes, and the host's theme roots and instance layer as they were before each test.
#include "core/host/AppDelegate.h"
#include "core/host/HelloWorld.h"
#include "core/host/SceneBridge.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace testsupport {

class HostSceneFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneBridge::setThemeLayerBuilder(nullptr);
        HelloWorld::resetKeptScenes();
        previousRoot_ = AppDelegate::getAppExecPath();
    }
    void TearDown() override {
        AppDelegate::setAppExecPath(previousRoot_.c_str());
        AppDelegate::setAppUnlockExecPath("");
        HelloWorld::resetKeptScenes();
        SceneBridge::setInstanceLayer(nullptr);
        SceneFixture::TearDown();
    }

  private:
    std::string previousRoot_;
};

}  // namespace testsupport
