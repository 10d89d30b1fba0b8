#include "bench/support/HeadlessScreen.h"

#include "engine/platform/Fonts.h"
#include "engine/platform/GLView.h"

namespace benchsupport {

eng::GLView* headlessScreen(int width, int height) {
    static eng::GLView* screen = [width, height] {
        // Text is drawn with the faces the tool and the tests pin, not whatever is installed.
        eng::Fonts::getInstance().useConfiguration(THEMECORE_FONT_CONFIG);
        eng::GLView* created = eng::GLView::createHeadless(width, height);
        if (created) created->retain();
        return created;
    }();
    return screen;
}

}  // namespace benchsupport
