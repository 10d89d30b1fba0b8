// How long a theme's scene takes to build from a cold start, against the least its pictures
// allow: the build cannot end before its slowest picture is decoded, so the reference is that
// picture decoded alone on one thread plus one thread wake (the worker that decodes it has to be
// woken first). Each shipped theme's wallpaper scene, the default theme's lock screen and a
// generated theme of forty full-screen pictures are built as the host builds them, at
// 1080 × 1920 on the headless GL, after the caches a fresh theme load starts without (textures,
// sprite frames, animations, decoded pictures) were purged. The build ends when the layer is
// ready to draw its first frame: nodes made, textures uploaded, glFinish. The reference decodes
// each picture file the texture cache loaded during a recorded build, with the same codecs, in
// the same iteration, so "ratio" = build / critical path compares figures of the same load.
// Where many pictures share the work, "parallelRatio" compares the build with all of them
// decoded one after the other, divided by the decode workers.
#include "bench/support/GeneratedThemes.h"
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

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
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

// How long a thread asleep on a condition variable takes to run once it is notified: what a
// decode worker needs before it starts on a picture.
class WakeProbe {
  public:
    WakeProbe()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              for (;;) {
                  wake_.wait(lock, [this] { return stopping_ || asked_; });
                  if (stopping_) return;
                  asked_ = false;
                  woken_ = std::chrono::steady_clock::now();
                  answered_ = true;
                  done_.notify_one();
              }
          }) {}
    ~WakeProbe() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // The median of a few wakes, in seconds.
    double measure() {
        constexpr int kWakes = 5;
        double wakes[kWakes];
        for (double& wake : wakes) {
            // Asleep for real before it is woken, as an idle worker is.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::unique_lock lock(mutex_);
            asked_ = true;
            answered_ = false;
            const auto start = std::chrono::steady_clock::now();
            wake_.notify_one();
            done_.wait(lock, [this] { return answered_; });
            wake = std::chrono::duration<double>(woken_ - start).count();
        }
        std::sort(std::begin(wakes), std::end(wakes));
        return wakes[kWakes / 2];
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool asked_ = false, answered_ = false, stopping_ = false;
    std::chrono::steady_clock::time_point woken_;
    std::thread thread_;
};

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
    WakeProbe wakeProbe;
    double buildSeconds = 0, decodeSeconds = 0, slowestSeconds = 0, wakeSeconds = 0, buildCpu = 0,
           decodeCpu = 0, pixels = 0;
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

        cpuStart = threadCpuSeconds();
        double decodedPixels = 0, slowest = 0;
        for (const std::string& path : pictures) {
            start = std::chrono::steady_clock::now();
            eng::Image image;
            if (image.initWithImageFile(path)) decodedPixels += double(image.getWidth()) * image.getHeight();
            benchmark::DoNotOptimize(image.getData());
            const double decode = seconds(start);
            decodeSeconds += decode;
            slowest = std::max(slowest, decode);
        }
        decodeCpu += threadCpuSeconds() - cpuStart;
        slowestSeconds += slowest;
        wakeSeconds += wakeProbe.measure();
        pixels = decodedPixels;
    }
    const auto perIteration = [&state](double value) {
        return state.iterations() ? value / double(state.iterations()) : 0.0;
    };
    const double criticalSeconds = slowestSeconds + wakeSeconds;
    const double sharedSeconds = decodeSeconds / eng::DecodedImageCache::workerCount();
    state.counters["build_ms"] = perIteration(buildSeconds) * 1e3;
    state.counters["decode_ms"] = perIteration(decodeSeconds) * 1e3;
    state.counters["slowest_ms"] = perIteration(slowestSeconds) * 1e3;
    state.counters["wake_us"] = perIteration(wakeSeconds) * 1e6;
    state.counters["ratio"] = criticalSeconds > 0 ? buildSeconds / criticalSeconds : 0;
    state.counters["parallelRatio"] = sharedSeconds > 0 ? buildSeconds / sharedSeconds : 0;
    state.counters["serialRatio"] = decodeSeconds > 0 ? buildSeconds / decodeSeconds : 0;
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
    const benchsupport::GeneratedThemeRoot generated("bench-build");
    std::vector<ThemeCase> themes = benchsupport::repositoryThemes();
    themes.push_back(benchsupport::writeManyPicturesTheme(generated.path()));
    for (const ThemeCase& theme : themes) {
        benchmark::RegisterBenchmark(("BM_ThemeBuild/" + theme.name).c_str(), BM_ThemeBuild, theme)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return benchsupport::runBenchmarks(argc, argv);
}
