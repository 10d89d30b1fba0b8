// Test programs share one main: a fixed time zone, the generated asset root, quieter logs.
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 0);
    tzset();
    eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
