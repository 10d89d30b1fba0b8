#pragma once
// One headless GL view per test program, shared by every test that draws. Independent of the
// director: tests that run scenes hand the view to it themselves.
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

namespace testsupport {

// The program's headless view, created on first use and resized to width × height; its
// context is current, its off-screen frame bound and the viewport set. nullptr when no
// headless EGL is available (the failure is logged).
eng::GLView* ensureHeadlessGL(int width, int height);

// A fixture for drawing tests: the view of kWidth × kHeight, cleared to transparent black.
class GLTest : public testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;
    void SetUp() override;
    eng::GLView* view_ = nullptr;
};

}  // namespace testsupport
