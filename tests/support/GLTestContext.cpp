#include "tests/support/GLTestContext.h"

#include "engine/base/RefPtr.h"

#include <GLES2/gl2.h>

namespace testsupport {

eng::GLView* ensureHeadlessGL(int width, int height) {
    // Kept for the whole program: destroying the context during static destruction would race
    // with other statics that still hold GL names.
    static eng::GLView* view = [] {
        eng::GLView* created = eng::GLView::createHeadless(1, 1);
        if (created) created->retain();
        return created;
    }();
    if (!view) return nullptr;
    view->makeCurrent();
    if (view->getFrameSize() != eng::Size(float(width), float(height)))
        view->setFrameSize(float(width), float(height));
    // A previous test may have left its own design resolution behind.
    view->setDesignResolutionSize(float(width), float(height), eng::ResolutionPolicy::ExactFit);
    view->bindDefaultFramebuffer();
    view->setViewport();
    return view;
}

void GLTest::SetUp() {
    view_ = ensureHeadlessGL(kWidth, kHeight);
    ASSERT_NE(view_, nullptr) << "headless EGL is not available";
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace testsupport
