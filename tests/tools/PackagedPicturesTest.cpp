// The pictures the build draws into the asset root: every name the core loads is there, with
// the geometry the core counts on (atlas cells, dot and mask sizes), and the digit cells of the
// clock atlas are drawn inside their cells.
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

eng::RefPtr<eng::Image> load(const std::string& name) {
    const std::string path = eng::FileUtils::getInstance().fullPathForFilename(name);
    eng::RefPtr<eng::Image> image = eng::Image::create();
    if (path.empty() || !image->initWithImageFile(path)) return nullptr;
    return image;
}

TEST(PackagedPictures, EveryNameWithItsSize) {
    struct Case {
        std::string name;
        int width, height;  // 0: any size
    };
    std::vector<Case> cases = {
        {"nums_font.png", 81 * 11, 131},
        {"num2.png", 12 * 13, 32},
        {"ref.png", 0, 0},
        {"lock.png", 0, 0},
        {"lwp/link_top.png", 0, 0},
        {"lwp/link_error.png", 0, 0},
        {"lwp/link_bottom.png", 0, 0},
        {"lwp/point_a.png", 143, 143},
        {"lwp/point_b.png", 143, 143},
        {"lwp/point_c.png", 143, 143},
        {"lwp/img_del.png", 0, 0},
        {"lwp/node_number_hint.png", 0, 0},
        {"lwp/img_codehint.png", 0, 0},
        {"lwp/colorchange.png", 0, 0},
        {"lwp/colormask.png", 0, 0},
        {"lwp/colorleftflow.png", 0, 0},
        {"lwp/colorrightflow.png", 0, 0},
        {"lwp/leftcolorflowchange.png", 0, 0},
        {"lwp/rightcolorflowchange.png", 0, 0},
        {"lwp/doublesideflow.png", 160, 128},
        {"lwp/opacitymask.png", 0, 0},
        {"lwp/pinktransform.png", 0, 0},
        {"lwp/rainbowrotation.png", 0, 0},
        {"lwp/ripple_texture.png", 270, 480},
    };
    for (int i = 1; i <= 5; ++i) cases.push_back({"1_" + std::to_string(i) + ".png", 0, 0});
    for (int i = 1; i <= 2; ++i) cases.push_back({"2_" + std::to_string(i) + ".png", 0, 0});
    for (int i = 1; i <= 4; ++i) cases.push_back({"lwp/img_codehint" + std::to_string(i) + ".png", 0, 0});
    for (int digit = 0; digit <= 9; ++digit) {
        // Keys are hit-tested as squares of their width.
        cases.push_back({"lwp/num_" + std::to_string(digit) + ".png", 200, 200});
        cases.push_back({"lwp/num_c" + std::to_string(digit) + ".png", 200, 200});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<eng::Image> image = load(c.name);
        ASSERT_NE(image, nullptr);
        if (c.width > 0) {
            EXPECT_EQ(image->getWidth(), c.width);
            EXPECT_EQ(image->getHeight(), c.height);
        }
    }
    // Three stacked bands of equal height.
    eng::RefPtr<eng::Image> bands = load("lwp/colorchange.png");
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->getHeight() % 3, 0);
}

// Each character of the clock atlas stays inside its own cell: the cell borders are clear.
TEST(PackagedPictures, ClockDigitsStayInsideTheirCells) {
    for (const auto& [name, cell] :
         {std::pair{std::string("nums_font.png"), 81}, std::pair{std::string("num2.png"), 12}}) {
        SCOPED_TRACE(name);
        eng::RefPtr<eng::Image> atlas = load(name);
        ASSERT_NE(atlas, nullptr);
        const int cells = atlas->getWidth() / cell;
        for (int i = 0; i < cells; ++i) {
            int inkInCell = 0;
            for (int y = 0; y < atlas->getHeight(); ++y) {
                const uint8_t* row = atlas->getData() + static_cast<std::size_t>(y) * atlas->getWidth() * 4;
                EXPECT_EQ(row[static_cast<std::size_t>(i * cell) * 4 + 3], 0) << "left column of cell " << i;
                for (int x = i * cell; x < (i + 1) * cell; ++x)
                    inkInCell += row[static_cast<std::size_t>(x) * 4 + 3] > 128;
            }
            EXPECT_GT(inkInCell, 0) << "cell " << i << " is empty";
        }
    }
}

}  // namespace
