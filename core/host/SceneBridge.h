#pragma once
// Where the host pipeline meets the subsystems built on top of it: the scene builder (theme
// layers and the instance layer), the animated-text label registry with its factory, and the
// touch-effect manager. Every use from core/host goes through these functions, so those
// subsystems plug in here and nowhere else.
#include <functional>
#include <string>

namespace eng {
class Node;
}

namespace SceneBridge {

// Scene types of the builder.
constexpr int kSceneWallpaper = 0;
constexpr int kSceneLockScreen = 1;

// Loads the root file and builds the theme layer (autoreleased); nullptr when the theme could not
// be loaded, and the caller shows an empty scene.
eng::Node* buildThemeLayer(const std::string& rootFile, const std::string& root, int sceneType, int lockType);
// The scene builder plugs in here (and tests put a stand-in); an empty function means none.
using ThemeLayerBuilder = std::function<eng::Node*(const std::string& rootFile, const std::string& root,
                                                   int sceneType, int lockType)>;
void setThemeLayerBuilder(ThemeLayerBuilder builder);
// The wallpaper layer that label changes go to; the registry keeps its own reference.
void setInstanceLayer(eng::Node* layer);
eng::Node* getInstanceLayer();

// The font-change step of the task queue: updates the label registered as "myText" in place when
// the action path gives its style, else replaces it by a new label of that style (at the old
// label's place, or at the given fractions of the screen when there was none).
void changeFontInfo(const std::string& content, float fontSize, const std::string& fontName,
                    const std::string& actionPath, float x, float y);
// Centres the anchor of the "myText" label and reports its position; false when there is none.
bool myTextPosition(float& x, float& y);
void updateMyText();
void removeMyText();

// Releases the touch-effect manager (cache purges).
void releaseTouchEffects();

}  // namespace SceneBridge
