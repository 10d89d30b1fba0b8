#pragma once
// The built-in demo the render command shows until the default theme exists: coloured
// layers and sprites made from pictures drawn in memory, moved by a scheduled update.
namespace eng {
class Scene;
}

namespace themecore {

// A scene for a frame of width × height points; nullptr when it cannot be made.
eng::Scene* createDemoScene(float width, float height);

}  // namespace themecore
