#pragma once
// Every picture of the shipped themes, each with the function of ours that draws it, at the
// size it is shown at on a 1080 × 1920 screen. themecore_draw_themes writes them into themes/;
// a test draws them again and compares them with the committed files, so a picture in themes/
// is always what its drawing makes.
#include "tools/assets/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace assets {

struct ThemePicture {
    std::string path;  // under themes/, for example "default/bg/sky.png"
    int width = 0, height = 0;
    bool opaque = false;  // written without alpha
    std::function<bool(Canvas&)> draw;
};

// Every shipped theme's pictures, in a fixed order.
const std::vector<ThemePicture>& themePictures();

// Draws one picture; false (with a line on stderr) when a part of it cannot be drawn.
bool drawThemePicture(const ThemePicture& picture, Canvas& canvas);

// Each theme's own list (a source file per theme).
void addDefaultThemePictures(std::vector<ThemePicture>& pictures);
void addAquariumThemePictures(std::vector<ThemePicture>& pictures);
void addNightSkyThemePictures(std::vector<ThemePicture>& pictures);
void addSparkleTouchThemePictures(std::vector<ThemePicture>& pictures);
void addClockThemePictures(std::vector<ThemePicture>& pictures);
void addTextShowcaseThemePictures(std::vector<ThemePicture>& pictures);
void addLockThemePictures(std::vector<ThemePicture>& pictures);

}  // namespace assets
