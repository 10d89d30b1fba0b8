// Test programs share one main: a fixed time zone, the generated asset root, the pinned font
// configuration (text is drawn with the faces scripts/setup installs, whatever else the machine
// has), quieter logs.
#include "engine/platform/FileUtils.h"
#include "engine/platform/Fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 0);
    tzset();
    eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
    eng::Fonts::getInstance().useConfiguration(THEMECORE_FONT_CONFIG);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
