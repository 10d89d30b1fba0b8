// Render on demand: what a frame costs when nothing on screen changes, against the frame that
// draws the same scene. The scene is the default theme's lock screen with the clock layer
// only (lock type 1: time and date, no unlock control) over the default theme's background,
// at 1080 × 1920 on the headless GL. Each iteration times one on-demand frame that is left
// undrawn (timers, actions and the task queue still step; the host then asks for the next
// change) and one ordinary frame that draws, clears and finishes, in the same run.
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "bench/support/ThemeProgram.h"
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFrameWidth = 1080, kFrameHeight = 1920;
constexpr float kFrameTime = 1.0f / 30;
constexpr int kWarmUpFrames = 60;
constexpr int kClockOnly = 1;
// Early in a minute, and pinned again before it ends: every timed idle frame stays idle.
constexpr int64_t kPinnedMoment = 1798020005;  // 2026-12-23 10:00:05 UTC
constexpr double kRepinBefore = 10;

eng::GLView* view() {
    return benchsupport::headlessScreen(kFrameWidth, kFrameHeight);
}

// The default theme with its background only: its decorations animate without end.
std::string clockOnlyTheme() {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(THEMECORE_SOURCE_DIR) / "themes" / "default";
    const fs::path root = fs::temp_directory_path() / "themecore-bench-idle";
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(root, error);
    fs::copy(source / "bg", root / "bg", fs::copy_options::recursive, error);
    if (error) return {};
    std::ofstream(root / "lwp.xml")
        << "<lwp width=\"1080\" height=\"1920\">\n"
           "  <bg><image src=\"bg/background.png\" width=\"54\" height=\"96\" x=\"0\"/></bg>\n"
           "</lwp>\n";
    return root.string();
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_IdleFrame(benchmark::State& state) {
    eng::GLView* v = view();
    const std::string root = clockOnlyTheme();
    if (!v || root.empty()) {
        state.SkipWithError(v ? "cannot write the theme" : "no headless EGL");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    double idleSeconds = 0, drawnSeconds = 0;
    unsigned long long frames = 0, idleDrawn = 0, allocations = 0;
    {
        eng::AutoreleasePool pool;
        director->reset();
        director->setOpenGLView(v);
        // The drawn frame is a whole one, as on a surface that keeps nothing between frames
        // (bench_partial measures frames drawn partly).
        eng::Renderer::getInstance().setPartialRedrawEnabled(false);
        eng::TimeOfDay::setFixed(kPinnedMoment);
        if (!benchsupport::showTheme(root, COrinSence::kSceneTypeLockScreen, kClockOnly, kWarmUpFrames,
                                     kFrameTime)) {
            state.SkipWithError("the lock screen does not build");
            director->reset();
            return;
        }

        for (auto _ : state) {
            if (eng::TimeOfDay::secondsToNextMinute() < kRepinBefore) eng::TimeOfDay::setFixed(kPinnedMoment);

            const unsigned long long before = benchsupport::allocationCount();
            auto start = std::chrono::steady_clock::now();
            const bool drawn = director->stepFrameOnDemand(kFrameTime);
            benchmark::DoNotOptimize(director->nextFrameDelay());
            glFinish();
            const double idle = seconds(start);
            allocations += benchsupport::allocationCount() - before;
            idleSeconds += idle;
            if (drawn) ++idleDrawn;

            start = std::chrono::steady_clock::now();
            director->stepFrame(kFrameTime);
            glFinish();
            const double full = seconds(start);
            drawnSeconds += full;
            ++frames;
            state.SetIterationTime(idle);
        }
        director->reset();
        eng::Renderer::getInstance().setPartialRedrawEnabled(true);
        eng::TimeOfDay::useDeviceClock();
    }
    std::error_code error;
    std::filesystem::remove_all(root, error);

    const auto perFrame = [frames](double value) { return frames ? value / double(frames) : 0.0; };
    state.counters["idle_us"] = perFrame(idleSeconds) * 1e6;
    state.counters["drawn_us"] = perFrame(drawnSeconds) * 1e6;
    state.counters["ratio"] = idleSeconds > 0 ? drawnSeconds / idleSeconds : 0;
    // On-demand frames that drew after all (a clock change would; the pinned time has none).
    state.counters["idleDrawn"] = double(idleDrawn);
    state.counters["allocs/frame"] = perFrame(double(allocations));
}

// A fixed count: the timed idle frames are so cheap that reaching the usual minimum time with
// them would take thousands of the drawn frames measured beside them (minutes).
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::prepareThemeProgram();
    return benchsupport::runBenchmarks(argc, argv);
}
