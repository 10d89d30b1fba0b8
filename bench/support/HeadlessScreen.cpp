/*
 * One static initialiser makes and retains the view; its result, null included, is returned by
 * every later call.
 */
#include "bench/support/HeadlessScreen.h"

#include "engine/platform/GLView.h"

namespace benchsupport {

eng::GLView* headlessScreen(int width, int height) {
    static eng::GLView* screen = [width, height] {
        eng::GLView* created = eng::GLView::createHeadless(width, height);
        if (created) created->retain();
        return created;
    }();
    return screen;
}

}  // namespace benchsupport
