// The steady frame of every shipped theme (the wallpaper scene, and the default theme's lock
// screen) at 1080 × 1920 on the headless GL, against a plain-GL replay of exactly what a second
// of its frames drew, pass by pass: quads, meshes and primitives, off-screen targets (render
// textures, grid captures) and clears, with the same textures, blending, projections and target
// sizes, one vertex buffer and one draw call per run of the same texture and blend. The replay
// is timed in the same run, so "ratio" is engine frame / replay frame. Counters also give the
// heap allocations per steady frame, the draws, the live texture bytes and the peak RSS while
// the theme ran.
//
// THEMECORE_BENCH_TRACE_ALLOC=N prints backtraces of the first N allocations in timed frames
// (those of the GL driver are counted apart and not traced).
#include "bench/support/AllocationCounter.h"
#include "bench/support/FrameRecording.h"
#include "bench/support/FrameReplay.h"
#include "bench/support/GeneratedThemes.h"
#include "bench/support/HeadlessScreen.h"
#include "bench/support/SteadyScene.h"
#include "bench/support/ThemeCases.h"
#include "bench/support/ThemeProgram.h"
#include "core/host/HostCaches.h"
#include "core/host/SceneBridge.h"
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

using benchsupport::ThemeCase;

bool g_traceNext = false;
int g_tracesLeft = 0;
bool g_inTimedFrame = false;
thread_local bool t_inTrace = false;

std::atomic<unsigned long long> g_driverAllocations{0};

// The GL driver (llvmpipe compiles shader variants with LLVM, in C++) allocates on its own;
// those allocations are counted apart by the library that called operator new.
bool calledFromDriver(void* caller) {
    Dl_info info;
    if (!dladdr(caller, &info) || !info.dli_fname) return false;
    return std::strstr(info.dli_fname, "LLVM") || std::strstr(info.dli_fname, "_dri") ||
           std::strstr(info.dli_fname, "gallium") || std::strstr(info.dli_fname, "libGL");
}

// Each allocation, after the shared counter has counted it.
void observeAllocation(void* caller) {
    // Only inside timed frames: dladdr would slow down building the scene.
    if (g_inTimedFrame && calledFromDriver(caller)) {
        g_driverAllocations.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (g_traceNext && !t_inTrace) {
        t_inTrace = true;
        if (--g_tracesLeft <= 0) g_traceNext = false;
        void* frames[48];
        const int depth = backtrace(frames, 48);
        std::fputs("first allocation in a steady frame:\n", stderr);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
        t_inTrace = false;
    }
}

constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;
constexpr float kFrameTime = 1.0f / 60;
// Two seconds of frames before measuring: first draws size buffers, caches fill, actions start.
constexpr int kWarmUpFrames = 120;
// Endless emitters whose particles live longer than the warm-up are run until they are steady,
// up to this long: the recorded second and the timed frames then see as many particles.
constexpr float kMaxSteadySeconds = 20;
// Frames recorded for the replay, replayed in turn by the timed iterations.
constexpr int kRecordedFrames = 60;

eng::GLView* view() {
    return benchsupport::headlessScreen(kFrameWidth, kFrameHeight);
}

// Bytes of the live textures not in `before` (made since).
double textureBytesSince(const std::vector<eng::Texture2D*>& before, double* count = nullptr) {
    double bytes = 0;
    for (const eng::Texture2D* texture : eng::Texture2D::liveTextures()) {
        if (std::find(before.begin(), before.end(), texture) != before.end()) continue;
        bytes += double(texture->byteSize());
        if (count) ++*count;
    }
    return bytes;
}

// The peak resident set since the last reset, in bytes (VmHWM, reset through clear_refs).
double peakRss() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    }
    return 0;
}
void resetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What the host's cache purges do when a theme's scene is replaced.
void purgeAsOnReplace() {
    SceneBridge::releaseTouchEffects();
    HostCaches::purgeDirectorCache();
    HostCaches::purgeAnimations();
    HostCaches::purgeSpriteFrames();
    HostCaches::purgeTextures();
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// CPU time of the calling (render) thread: the engine's own work and the GL driver's work on
// that thread (vertex processing, binning), without the time it sleeps in glFinish while the
// rasteriser threads fill pixels.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Each iteration is one engine frame and then one replay frame, each ending with glFinish and
// timed on its own: both see the same machine load. The benchmark's time is the engine's.
void BM_ThemeFrame(benchmark::State& state, const ThemeCase& theme) {
    eng::GLView* v = view();
    if (!v) {
        state.SkipWithError("no headless EGL");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    eng::Renderer& renderer = eng::Renderer::getInstance();
    purgeAsOnReplace();
    const auto objectsBefore = double(eng::Ref::liveObjectCount());
    const std::vector<eng::Texture2D*> liveBefore = eng::Texture2D::liveTextures();
    double textures = 0, peak = 0, engineSeconds = 0, replaySeconds = 0, engineCpu = 0, replayCpu = 0;
    unsigned long long allocations = 0, driverAllocations = 0, frames = 0, draws = 0, allocFrames = 0;
    benchsupport::FrameRecording recording;
    benchsupport::FrameReplay replay;
    {
        eng::AutoreleasePool pool;
        director->reset();
        director->setOpenGLView(v);
        resetPeakRss();
        if (!benchsupport::showTheme(theme.root, theme.sceneType, theme.lockType, kWarmUpFrames,
                                     kFrameTime)) {
            state.SkipWithError("the theme does not build");
            director->reset();
            return;
        }
        const float steady =
            std::min(benchsupport::steadySeconds(director->getRunningScene()), kMaxSteadySeconds);
        for (int i = kWarmUpFrames; i < int(std::ceil(steady / kFrameTime)); ++i) {
            director->stepFrame(kFrameTime);
            glFinish();
        }

        // A second of frames recorded for the replay (untimed; the recording allocates), so
        // that passes which run on ticks (label styles, grid rounds) come in their share.
        recording.start();
        for (int i = 0; i < kRecordedFrames; ++i) {
            director->stepFrame(kFrameTime);
            // Draws that partial redraw left out for lying outside the damage were not sent to be seen.
            recording.endFrame(renderer.drawCallCount() - renderer.lastFrameStats().culledDraws);
        }
        recording.stop();
        glFinish();
        if (const char* listed = std::getenv("THEMECORE_BENCH_LIST_PASSES")) {
            std::fprintf(stderr, "%s: ", theme.name.c_str());
            recording.print(stderr, std::size_t(std::max(0, std::atoi(listed))));
        }
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        if (!replay.init(recording, GLuint(framebuffer), kFrameWidth, kFrameHeight)) {
            state.SkipWithError("the replay cannot be set up");
            director->reset();
            return;
        }
        // Every recorded frame once, so that the replay's targets hold what later frames sample.
        for (int i = 0; i < kRecordedFrames; ++i) replay.frame(std::size_t(i));
        glFinish();
        renderer.backend().forgetState();

        const char* traceCount = std::getenv("THEMECORE_BENCH_TRACE_ALLOC");
        g_tracesLeft = traceCount ? std::max(1, std::atoi(traceCount)) : 0;
        for (auto _ : state) {
            renderer.resetDrawCallCount();
            g_traceNext = g_tracesLeft > 0;
            const unsigned long long before = benchsupport::allocationCount();
            const unsigned long long driverBefore = g_driverAllocations.load();
            g_inTimedFrame = true;
            auto start = std::chrono::steady_clock::now();
            double cpuStart = threadCpuSeconds();
            director->stepFrame(kFrameTime);
            g_inTimedFrame = false;
            const unsigned long long driverMade = g_driverAllocations.load() - driverBefore;
            const unsigned long long made = benchsupport::allocationCount() - before - driverMade;
            driverAllocations += driverMade;
            g_traceNext = false;
            draws += renderer.drawCallCount();
            glFinish();
            const double engine = seconds(start);
            engineCpu += threadCpuSeconds() - cpuStart;
            engineSeconds += engine;
            state.SetIterationTime(engine);
            allocations += made;
            if (made) ++allocFrames;
            ++frames;

            start = std::chrono::steady_clock::now();
            cpuStart = threadCpuSeconds();
            replay.frame(std::size_t(frames - 1));
            glFinish();
            replaySeconds += seconds(start);
            replayCpu += threadCpuSeconds() - cpuStart;
            // The engine's back end does not know what the replay bound.
            renderer.backend().forgetState();
        }
        textures = textureBytesSince(liveBefore);
        peak = peakRss();
        director->reset();
    }
    // The recording holds the textures it drew with; what it counted stays.
    recording.clear();
    // The scene is gone with the pool: after the purges of a scene replacement nothing the
    // theme loaded may stay alive.
    purgeAsOnReplace();
    // Textures made during this run and still alive (earlier runs' leftovers do not count).
    double texturesLeftCount = 0;
    const double texturesLeft = textureBytesSince(liveBefore, &texturesLeftCount);
    const double objectsLeft = double(eng::Ref::liveObjectCount()) - objectsBefore;
    if (std::getenv("THEMECORE_BENCH_LIST_TEXTURES")) {
        for (const eng::Texture2D* texture : eng::Texture2D::liveTextures())
            if (std::find(liveBefore.begin(), liveBefore.end(), texture) == liveBefore.end())
                std::fprintf(stderr, "%s: left %dx%d refs %u\n", theme.name.c_str(), texture->getPixelsWide(),
                             texture->getPixelsHigh(), texture->getReferenceCount());
    }

    const auto perFrame = [frames](double value) { return frames ? value / double(frames) : 0.0; };
    state.counters["allocs/frame"] = perFrame(double(allocations));
    state.counters["allocFrames%"] = 100.0 * perFrame(double(allocFrames));
    state.counters["driverAllocs/frame"] = perFrame(double(driverAllocations));
    state.counters["draws/frame"] = perFrame(double(draws));
    state.counters["replayDraws"] = replay.drawsPerFrame();
    state.counters["quads"] = recording.quadsPerFrame();
    state.counters["meshes"] = recording.directDrawsPerFrame();
    state.counters["offscreen"] = recording.offscreenOpsPerFrame();
    // Draws the engine counted in the recorded frames that the recording does not hold, which
    // the replay therefore leaves out.
    state.counters["uncovered"] = recording.uncoveredPerFrame();
    state.counters["engine_ms"] = perFrame(engineSeconds) * 1e3;
    state.counters["replay_ms"] = perFrame(replaySeconds) * 1e3;
    state.counters["ratio"] = replaySeconds > 0 ? engineSeconds / replaySeconds : 0;
    state.counters["engineCpu_ms"] = perFrame(engineCpu) * 1e3;
    state.counters["replayCpu_ms"] = perFrame(replayCpu) * 1e3;
    state.counters["cpuRatio"] = replayCpu > 0 ? engineCpu / replayCpu : 0;
    state.counters["texMB"] = textures / 1e6;
    state.counters["texMBleft"] = texturesLeft / 1e6;
    state.counters["texLeft"] = texturesLeftCount;
    state.counters["peakRssMB"] = peak / 1e6;
    state.counters["objectsLeft"] = objectsLeft;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::prepareThemeProgram();
    benchsupport::setAllocationObserver(observeAllocation);
    const benchsupport::GeneratedThemeRoot generated("bench-themes");
    std::vector<ThemeCase> themes = benchsupport::repositoryThemes();
    for (std::vector<ThemeCase> more :
         {benchsupport::extraThemes(), benchsupport::writeHeavyFrameThemes(generated.path())})
        themes.insert(themes.end(), more.begin(), more.end());
    for (const ThemeCase& theme : themes) {
        benchmark::RegisterBenchmark(("BM_ThemeFrame/" + theme.name).c_str(), BM_ThemeFrame, theme)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return benchsupport::runBenchmarks(argc, argv);
}
