// The pictures of the shipped themes: each committed file is what its drawing in tools/assets
// makes now. The themes' looks are not checked here: a frozen copy of the default theme carries
// render references.
#include "engine/platform/Image.h"
#include "tools/assets/ThemePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kThemes = std::filesystem::path(THEMECORE_SOURCE_DIR) / "themes";

// The picture as the engine holds it (premultiplied), so both sides go through one conversion.
bool premultiplied(const std::vector<uint8_t>& straight, int width, int height, eng::Image& image) {
    return image.initWithRawData(straight.data(), straight.size(), width, height, false);
}

TEST(ShippedThemePictures, EachIsWhatItsDrawingMakes) {
    for (const assets::ThemePicture& picture : assets::themePictures()) {
        SCOPED_TRACE(picture.path);
        assets::Canvas canvas(picture.width, picture.height);
        ASSERT_TRUE(assets::drawThemePicture(picture, canvas));
        eng::Image expected, committed;
        ASSERT_TRUE(premultiplied(canvas.rgba(), picture.width, picture.height, expected));
        ASSERT_TRUE(committed.initWithImageFile((kThemes / picture.path).string()))
            << "not committed: run themecore_draw_themes themes";
        ASSERT_EQ(committed.getWidth(), picture.width);
        ASSERT_EQ(committed.getHeight(), picture.height);
        std::size_t differing = 0;
        int worst = 0;
        for (std::size_t i = 0; i < expected.getDataLen(); ++i) {
            const int d = std::abs(expected.getData()[i] - committed.getData()[i]);
            if (d > 0) ++differing;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(differing, 0u) << "bytes differ, by up to " << worst
                                 << ": the drawing changed; run themecore_draw_themes themes";
    }
}

}  // namespace
