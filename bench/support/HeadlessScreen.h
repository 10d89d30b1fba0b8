#pragma once

namespace eng {
class GLView;
}

namespace benchsupport {

// The benchmark program's screen: a headless GL view made on the first call and kept for the
// process, as a device keeps its surface. Every program asks for one size; the first call's
// size holds. nullptr when the machine has no headless GL. Text is drawn with the pinned font
// configuration from then on.
eng::GLView* headlessScreen(int width, int height);

}  // namespace benchsupport
