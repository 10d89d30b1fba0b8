#pragma once
// A director with a headless view for label tests, and a clean label registry and search path
// set: labels need GL for their text images, their sizes follow the visible area.
#include "core/text/CQuelmTextMgr.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

namespace texttest {

class LabelFixture : public testing::Test {
  protected:
    void SetUp() override { useScreen(480, 200); }
    void TearDown() override {
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
        director->reset();
        director->setOpenGLView(nullptr);
        eng::FileUtils::getInstance().setSearchPaths({});
    }
    void useScreen(int width, int height) {
        ASSERT_TRUE(testsupport::requiredFontsPresent());
        director->reset();
        view = testsupport::ensureHeadlessGL(width, height);
        ASSERT_NE(view, nullptr) << "headless EGL is not available";
        director->setOpenGLView(view);
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
    }
    // A running scene to put labels on (timers of nodes off stage do not run).
    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0);
        return scene;
    }
    void step(float dt) { director->stepFrame(dt); }

    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = nullptr;
};

}  // namespace texttest
