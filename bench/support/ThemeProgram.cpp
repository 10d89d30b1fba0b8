#include "bench/support/ThemeProgram.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace benchsupport {

void prepareThemeProgram() {
    setenv("TZ", "UTC", 0);
    tzset();
    eng::setLogLevel(eng::LogLevel::Warning);
    eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
