// How long a theme's scene takes to build from a cold start, against decoding the pictures that
// build loads with the same codecs, one after the other on one thread. Each shipped theme's
// wallpaper scene and the default theme's lock screen are built as the host builds them, at
// 1080 × 1920 on the headless GL, after the caches a fresh theme load starts without (textures,
// sprite frames, animations, decoded pictures) were purged. The build ends when the layer is
// ready to draw its first frame: nodes made, textures uploaded, glFinish. The decode reference
// reads and decodes each picture file the texture cache loaded during a recorded build, in the
// same iteration, so "ratio" = build / decode compares figures of the same machine load.
#include "bench/support/HeadlessScreen.h"
#include "bench/support/ThemeCases.h"
#include "bench/support/ThemeProgram.h"
#include "core/host/HostCaches.h"
#include "core/host/SceneBridge.h"
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using benchsupport::ThemeCase;

constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;

eng::GLView* view() {
    return benchsupport::headlessScreen(kFrameWidth, kFrameHeight);
}

// The state a fresh theme load starts from: what the host purges at a scene replacement, and
// the pictures decoded ahead of a build.
void purgeCaches() {
    SceneBridge::releaseTouchEffects();
    HostCaches::purgeDirectorCache();
    HostCaches::purgeAnimations();
    HostCaches::purgeSpriteFrames();
    HostCaches::purgeTextures();
    HostCaches::purgeFileUtils();
    eng::DecodedImageCache::getInstance().clear();
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// CPU time of the calling thread: what the render thread itself spent, whatever the load of
// the machine (a shared machine preempts it and its workers at random).
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Time the builds spent in their closing glFinish (the GL driver's queued uploads and draws).
double g_finishSeconds = 0;

// Builds the theme's layer into a scene; false when it does not build. The autorelease pool of
// the caller takes the scene down.
bool buildOnce(const ThemeCase& theme) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* layer =
        SceneBridge::buildThemeLayer(theme.root + "/lwp.xml", theme.root, theme.sceneType, theme.lockType);
    if (!scene || !layer) return false;
    scene->addChild(layer);
    const auto start = std::chrono::steady_clock::now();
    glFinish();
    g_finishSeconds += seconds(start);
    return true;
}

// The picture files a build of the theme decodes, in the order it asks for them.
std::vector<std::string> recordPictures(const ThemeCase& theme, bool& built) {
    std::vector<std::string> files;
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    purgeCaches();
    cache.setLoadObserver([&files](const std::string& path) { files.push_back(path); });
    {
        eng::AutoreleasePool pool;
        built = buildOnce(theme);
    }
    cache.setLoadObserver(nullptr);
    eng::Director::getInstance()->reset();
    return files;
}

void BM_ThemeBuild(benchmark::State& state, const ThemeCase& theme) {
    eng::GLView* v = view();
    if (!v) {
        state.SkipWithError("no headless EGL");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(v);
    // The first build of the process also compiles shaders and loads fonts; a host does that
    // once, not per theme. This one also lists the pictures.
    bool built = false;
    const std::vector<std::string> pictures = recordPictures(theme, built);
    if (!built) {
        state.SkipWithError("the theme does not build");
        return;
    }
    double buildSeconds = 0, decodeSeconds = 0, buildCpu = 0, decodeCpu = 0, pixels = 0;
    g_finishSeconds = 0;
    const eng::DecodedImageCache::Stats statsBefore = eng::DecodedImageCache::getInstance().stats();
    for (auto _ : state) {
        purgeCaches();
        auto start = std::chrono::steady_clock::now();
        double cpuStart = threadCpuSeconds();
        {
            eng::AutoreleasePool pool;
            if (!buildOnce(theme)) {
                state.SkipWithError("the theme stopped building");
                break;
            }
            const double build = seconds(start);
            buildCpu += threadCpuSeconds() - cpuStart;
            buildSeconds += build;
            state.SetIterationTime(build);
        }
        director->reset();

        start = std::chrono::steady_clock::now();
        cpuStart = threadCpuSeconds();
        double decodedPixels = 0;
        for (const std::string& path : pictures) {
            eng::Image image;
            if (image.initWithImageFile(path)) decodedPixels += double(image.getWidth()) * image.getHeight();
            benchmark::DoNotOptimize(image.getData());
        }
        decodeSeconds += seconds(start);
        decodeCpu += threadCpuSeconds() - cpuStart;
        pixels = decodedPixels;
    }
    const auto perIteration = [&state](double value) {
        return state.iterations() ? value / double(state.iterations()) : 0.0;
    };
    state.counters["build_ms"] = perIteration(buildSeconds) * 1e3;
    state.counters["decode_ms"] = perIteration(decodeSeconds) * 1e3;
    state.counters["ratio"] = decodeSeconds > 0 ? buildSeconds / decodeSeconds : 0;
    state.counters["cpuRatio"] = decodeCpu > 0 ? buildCpu / decodeCpu : 0;
    state.counters["pictures"] = double(pictures.size());
    state.counters["megapixels"] = pixels / 1e6;
    // Per build: pictures the build took decoded from the workers; pictures it decoded itself
    // because no worker had begun them, or because a worker was still decoding them; decodes
    // of a worker it waited for at the end of the build.
    const eng::DecodedImageCache::Stats stats = eng::DecodedImageCache::getInstance().stats();
    state.counters["prefetched"] = perIteration(double(stats.taken - statsBefore.taken));
    state.counters["selfDecoded"] = perIteration(double(stats.takenBack - statsBefore.takenBack));
    state.counters["raced"] = perIteration(double(stats.raced - statsBefore.raced));
    state.counters["waited"] = perIteration(double(stats.waited - statsBefore.waited));
    state.counters["finish_ms"] = perIteration(g_finishSeconds) * 1e3;
    purgeCaches();
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::prepareThemeProgram();
    // For comparison: every picture decoded on the render thread where it is asked for.
    const char* noPrefetch = std::getenv("THEMECORE_BENCH_NO_PREFETCH");
    if (noPrefetch && *noPrefetch && std::strcmp(noPrefetch, "0") != 0)
        eng::DecodedImageCache::getInstance().setMaxBytes(0);
    for (const ThemeCase& theme : benchsupport::repositoryThemes()) {
        benchmark::RegisterBenchmark(("BM_ThemeBuild/" + theme.name).c_str(), BM_ThemeBuild, theme)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return benchsupport::runBenchmarks(argc, argv);
}
