/*
 * Collects the entries of the separate themes into one shared list on first use, and draws an
 * entry through its own callable, reporting a failure on stderr.
 */
#include "tools/assets/ThemePictures.h"

#include <cstdio>

namespace assets {

const std::vector<ThemePicture>& themePictures() {
    static const std::vector<ThemePicture> pictures = [] {
        std::vector<ThemePicture> list;
        // The order of these calls fixes the order of the list.
        addDefaultThemePictures(list);
        addAquariumThemePictures(list);
        addNightSkyThemePictures(list);
        addSparkleTouchThemePictures(list);
        addClockThemePictures(list);
        addTextShowcaseThemePictures(list);
        addLockThemePictures(list);
        return list;
    }();
    return pictures;
}

bool drawThemePicture(const ThemePicture& picture, Canvas& canvas) {
    if (!picture.draw(canvas)) {
        std::fprintf(stderr, "assets: cannot draw %s\n", picture.path.c_str());
        return false;
    }
    return true;
}

}  // namespace assets
