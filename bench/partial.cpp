// Partial redraw against whole frames, in the same run, at 1080 × 1920 on the headless GL: the
// steady frames of every shipped theme (the wallpaper, or the lock screen a lock theme is made
// for, and the default theme's lock screen of the clock alone) and of the frozen clock-only
// fixture, whose clock changes in every frame. Each benchmark draws its frames partly (the view
// keeps its pixels), then as many whole (THEMECORE_FULL_REDRAW's way), the clock starting from
// the same moment.
//
// Counters: partial_ms and full_ms per frame and their ratio; fill% is the pixels the partial
// frames filled against those the same frames drawn whole fill (overdraw counts, a clear counts
// its pixels), damage% the share of the screen damaged, partial% the frames drawn partly.
// THEMECORE_BENCH_LIST_DAMAGE=1 lists the damaged rectangles of the first frames of each run.
#include "bench/support/HeadlessScreen.h"
#include "bench/support/ThemeCases.h"
#include "bench/support/ThemeProgram.h"
#include "core/scene/COrinSence.h"
#include "core/unlock/CLockType.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;
constexpr int kWarmUpFrames = 60;
// Frames measured each way: a fixed count, so that both ways draw as many.
constexpr int kMeasuredFrames = 120;
// THEMECORE_BENCH_LIST_DAMAGE lists the damage of this many first frames of each run.
constexpr unsigned long long kListedFrames = 8;
// 2026-07-05 10:08:00 UTC, the moment every run starts from.
constexpr int64_t kPinnedMoment = 1783246080;

struct PartialCase {
    benchsupport::ThemeCase theme;
    // Seconds of scene time and of the clock per frame.
    float frameTime = 1.0f / 60;
    double clockStep = 1.0 / 60;
};

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

struct Totals {
    double seconds = 0;
    int64_t filled = 0, whole = 0, damaged = 0, target = 0;
    unsigned long long frames = 0, partialFrames = 0;
};

// One frame at the clock's next moment, timed to the end of its drawing; its seconds.
double drawFrame(const PartialCase& c, double& clock, Totals& totals) {
    clock += c.clockStep;
    eng::TimeOfDay::setFixed(kPinnedMoment + int64_t(clock));
    const auto start = std::chrono::steady_clock::now();
    eng::Director::getInstance()->stepFrame(c.frameTime);
    glFinish();
    const double frameSeconds = seconds(start);
    totals.seconds += frameSeconds;
    const eng::DeferredFrame::Stats& stats = eng::Renderer::getInstance().lastFrameStats();
    totals.filled += stats.filledPixels;
    totals.whole += stats.wholePixels;
    totals.damaged += stats.damagedPixels;
    totals.target += stats.targetPixels;
    totals.partialFrames += !stats.whole;
    if (std::getenv("THEMECORE_BENCH_LIST_DAMAGE") && totals.frames < kListedFrames) {
        std::fprintf(stderr, "frame %llu:", totals.frames);
        for (const eng::PixelRect& r : eng::Renderer::getInstance().lastFrameDamage().rects())
            std::fprintf(stderr, " %d,%d %dx%d", r.x, r.y, r.width, r.height);
        std::fprintf(stderr, "%s\n", stats.whole ? " (whole)" : "");
    }
    ++totals.frames;
    return frameSeconds;
}

void BM_PartialRedraw(benchmark::State& state, const PartialCase& c) {
    eng::GLView* view = benchsupport::headlessScreen(kFrameWidth, kFrameHeight);
    if (!view) {
        state.SkipWithError("no headless EGL");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    eng::Renderer& renderer = eng::Renderer::getInstance();
    Totals partial, whole;
    {
        eng::AutoreleasePool pool;
        director->reset();
        director->setOpenGLView(view);
        eng::TimeOfDay::setFixed(kPinnedMoment);
        renderer.setPartialRedrawEnabled(true);
        if (!benchsupport::showTheme(c.theme.root, c.theme.sceneType, c.theme.lockType, kWarmUpFrames,
                                     c.frameTime)) {
            state.SkipWithError("the theme does not build");
            director->reset();
            return;
        }
        double clock = 0;
        for (auto _ : state) {
            state.SetIterationTime(drawFrame(c, clock, partial));
        }
        // As many frames again, whole, the clock from the same moment; the fill of a whole
        // frame is what the partial ones counted (a whole frame counts none of its own).
        renderer.setPartialRedrawEnabled(false);
        clock = 0;
        eng::TimeOfDay::setFixed(kPinnedMoment);
        for (unsigned long long i = 0; i < partial.frames; ++i) drawFrame(c, clock, whole);
        renderer.setPartialRedrawEnabled(true);
        director->reset();
        eng::TimeOfDay::useDeviceClock();
    }
    const auto perFrame = [](const Totals& t) { return t.frames ? t.seconds / double(t.frames) * 1e3 : 0.0; };
    state.counters["partial_ms"] = perFrame(partial);
    state.counters["full_ms"] = perFrame(whole);
    state.counters["ratio"] = whole.seconds > 0 ? partial.seconds / whole.seconds : 0;
    state.counters["fill%"] = partial.whole ? 100.0 * double(partial.filled) / double(partial.whole) : 0;
    state.counters["damage%"] = partial.target ? 100.0 * double(partial.damaged) / double(partial.target) : 0;
    state.counters["partial%"] =
        partial.frames ? 100.0 * double(partial.partialFrames) / double(partial.frames) : 0;
}

std::vector<PartialCase> cases() {
    std::vector<PartialCase> result;
    // The clock-only lock screen of a still picture of the whole screen, a minute on per frame:
    // only digits change.
    result.push_back({{"clock-fixture", std::string(THEMECORE_SOURCE_DIR) + "/tests/fixtures/clock-only",
                       COrinSence::kSceneTypeLockScreen, CLockType::kClockOnly},
                      60.0f,
                      60});
    for (const benchsupport::ThemeCase& theme : benchsupport::repositoryThemes()) {
        result.push_back({theme});
        if (theme.name == "minimal-clock") {
            // A second on per frame: the hands turn in every frame.
            result.push_back(
                {{"minimal-clock-ticking", theme.root, theme.sceneType, theme.lockType}, 1.0f, 1});
        }
        if (theme.name == "default-lock") {
            result.push_back({{"default-lock-clock", theme.root, COrinSence::kSceneTypeLockScreen,
                               CLockType::kClockOnly}});
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::prepareThemeProgram();
    static const std::vector<PartialCase> all = cases();
    for (const PartialCase& c : all) {
        benchmark::RegisterBenchmark(("BM_PartialRedraw/" + c.theme.name).c_str(), BM_PartialRedraw, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kMeasuredFrames)
            ->UseManualTime();
    }
    return benchsupport::runBenchmarks(argc, argv);
}
