// Draws the pictures of the shipped themes into a themes folder (the repository's themes/ after
// a change to a drawing), all of them or those whose path starts with one of the prefixes given.
//
// Run: themecore_draw_themes THEMES_DIR [PREFIX...]
#include "engine/platform/Fonts.h"
#include "tools/assets/ThemePictures.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s THEMES_DIR [PREFIX...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The same faces wherever the pictures are drawn.
    eng::Fonts::getInstance().useConfiguration(THEMECORE_FONT_CONFIG);
    int failures = 0, written = 0;
    for (const assets::ThemePicture& picture : assets::themePictures()) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc && !wanted; ++i) wanted = picture.path.rfind(argv[i], 0) == 0;
        if (!wanted) continue;
        const std::filesystem::path file = root / picture.path;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        assets::Canvas canvas(picture.width, picture.height);
        if (!assets::drawThemePicture(picture, canvas) || !canvas.save(file.string(), picture.opaque)) {
            ++failures;
            continue;
        }
        ++written;
    }
    std::printf("themecore_draw_themes: %d pictures written, %d failed\n", written, failures);
    return failures == 0 ? 0 : 1;
}
