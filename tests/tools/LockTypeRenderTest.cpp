// themecore render --lock-type 2 and 3 of a theme (the frozen copy of the earlier sample theme):
// the pattern and the keypad are drawn over it (their looks are checked in the unlock tests).
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 540, kHeight = 960;

bool renderLockType(int lockType, eng::Image& frame) {
    const std::string dir = testsupport::outputPath("render-lock-type-" + std::to_string(lockType));
    std::filesystem::remove_all(dir);
    if (themecore::runRender({testsupport::fixturePath("scene/default"), "--lock-type",
                              std::to_string(lockType), "--frames", "1", "--size", "540x960", "--out", dir,
                              "--quiet"}) != 0)
        return false;
    return frame.initWithImageFile(dir + "/frame_0000.png");
}

int brightness(const eng::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return std::min({p[0], p[1], p[2]});
}

TEST(LockTypeRender, PatternAndKeypadOverATheme) {
    eng::Image clockOnly, pattern, keypad;
    ASSERT_TRUE(renderLockType(1, clockOnly));
    ASSERT_TRUE(renderLockType(2, pattern));
    ASSERT_TRUE(renderLockType(3, keypad));
    ASSERT_EQ(pattern.getWidth(), kWidth);
    // The bottom row of dots: layer at (0.2, 0.9) of the screen, half scale, dots 253 apart and
    // 143 wide; their centres show the white spot of the normal dot picture.
    for (int column = 0; column < 3; ++column) {
        const int x = static_cast<int>(0.2f * kWidth + (column * 253 + 71.5f) * 0.5f);
        const int y = static_cast<int>(kHeight - (0.1f * kHeight + 71.5f * 0.5f));
        EXPECT_GT(brightness(pattern, x, y), 170) << "dot " << column;
        EXPECT_LT(brightness(clockOnly, x, y), 120) << "no dot " << column;
    }
    // The keypad (layer at (0.2, 0.8), keys 233 apart): its area differs from the clock-only
    // screen in a good part of its pixels.
    int differing = 0, total = 0;
    for (int y = 430; y < 890; y += 2) {
        for (int x = 110; x < 440; x += 2) {
            ++total;
            if (std::abs(brightness(keypad, x, y) - brightness(clockOnly, x, y)) > 16) ++differing;
        }
    }
    EXPECT_GT(differing * 10, total) << differing << " of " << total;
}

}  // namespace
