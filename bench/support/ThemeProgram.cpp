#include "bench/support/ThemeProgram.h"

#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <ctime>

namespace benchsupport {

void prepareThemeProgram() {
    // The 0 keeps a TZ that the environment already sets; tzset then applies it.
    setenv("TZ", "UTC", 0);
    tzset();
    eng::setLogLevel(eng::LogLevel::Warning);
    eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
}

bool showTheme(const std::string& root, int sceneType, int lockType, int warmUpFrames, float frameTime) {
    eng::Scene* scene = eng::Scene::create();
    COrinSence* layer = COrinSence::buildThemeLayer(root + "/lwp.xml", root, sceneType, lockType);
    if (!scene || !layer) return false;
    scene->addChild(layer);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    // Each frame finished before the next, as a host's swap waits for it: frames queued in the
    // driver unfinished would hold memory a running theme never needs.
    for (int i = 0; i < warmUpFrames; ++i) {
        director->stepFrame(frameTime);
        glFinish();
    }
    return true;
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
