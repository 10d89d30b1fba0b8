// What each attack of a hostile theme costs now that the scene's budgets and the decoders' bounds
// hold (the attacks are made by tests/support/HostileThemes, the budgets are explained in
// docs/resource-budgets.md). Per attack:
// - BM_HostileTheme/ATTACK: the theme built as the host builds it, then 5 frames of 1/30 s drawn
//   on a 270 × 480 headless screen, ending with glFinish: one iteration, its real time. Target
//   under 10 s. Counter peakRssMB: the process's peak resident memory meanwhile (VmHWM, reset
//   through /proc/self/clear_refs before the build; it includes the GL driver, whose copy of each
//   texture lives in the process with llvmpipe). Target under 1 GiB.
// - BM_HostileFrameActions/ATTACK, for the attacks on frame time: one frame of action work (the
//   director's action manager stepped by 1/30 s, nothing drawn) on the built scene, timed over
//   many frames. Target at most 5 ms.
#include "bench/support/HeadlessScreen.h"
#include "bench/support/ThemeProgram.h"
#include "core/host/HostCaches.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/GLView.h"
#include "tests/support/HostileThemes.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kFrames = 5;
constexpr float kFrameTime = 1 / 30.0f;

// The peak resident set since the last reset, in bytes.
double peakRss() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}

void resetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A fresh theme root holding the attack.
fs::path writeAttack(const hostile::Attack& attack) {
    const fs::path root = fs::temp_directory_path() /
                          ("themecore-bench-hostile-" + std::to_string(getpid())) /
                          std::to_string(std::hash<std::string>()(attack.name));
    fs::remove_all(root);
    fs::create_directories(root);
    attack.write(root);
    return root;
}

void leaveTheme() {
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::current().drain();
    HostCaches::purgeAnimations();
    HostCaches::purgeSpriteFrames();
    HostCaches::purgeTextures();
    eng::DecodedImageCache::getInstance().clear();
    // The driver lets go of deleted textures once its queued work is done, and the allocator
    // keeps freed pages for the next allocations: both given back, the next attack's peak starts
    // from what the process holds without a scene.
    glFinish();
    malloc_trim(0);
}

bool ready(benchmark::State& state) {
    eng::GLView* view = benchsupport::headlessScreen(kWidth, kHeight);
    if (!view) {
        state.SkipWithError("no headless EGL");
        return false;
    }
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->setOpenGLView(view);
    return true;
}

void BM_HostileTheme(benchmark::State& state, const hostile::Attack& attack) {
    if (!ready(state)) return;
    const fs::path root = writeAttack(attack);
    double peak = 0, before = 0;
    for (auto _ : state) {
        bool built = false;
        {
            eng::AutoreleasePool pool;
            resetPeakRss();
            before = peakRss();
            built = benchsupport::showTheme(root.string(), 0, 0, kFrames, kFrameTime);
            peak = peakRss();
            eng::Director::getInstance()->reset();
        }
        // The scene is gone with the pool: its textures are the cache's alone now.
        leaveTheme();
        if (!built) {
            state.SkipWithError("the theme does not build");
            break;
        }
    }
    fs::remove_all(root);
    state.counters["peakRssMB"] = peak / 1e6;
    state.counters["startRssMB"] = before / 1e6;
}

void BM_HostileFrameActions(benchmark::State& state, const hostile::Attack& attack) {
    if (!ready(state)) return;
    const fs::path root = writeAttack(attack);
    {
        eng::AutoreleasePool pool;
        if (!benchsupport::showTheme(root.string(), 0, 0, kFrames, kFrameTime)) {
            state.SkipWithError("the theme does not build");
        } else {
            eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
            for (auto _ : state) actions->update(kFrameTime);
        }
        eng::Director::getInstance()->reset();
    }
    leaveTheme();
    fs::remove_all(root);
}

bool attacksFrameTime(const hostile::Attack& attack) {
    return attack.name.rfind("a loop of", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::prepareThemeProgram();
    // The refusals are the point of the attacks, thousands of lines of them: none is shown.
    eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
    static const std::vector<hostile::Attack> attacks = hostile::attacks();
    for (const hostile::Attack& attack : attacks) {
        std::string name = attack.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        benchmark::RegisterBenchmark(("BM_HostileTheme/" + name).c_str(), BM_HostileTheme, attack)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        if (attacksFrameTime(attack))
            benchmark::RegisterBenchmark(("BM_HostileFrameActions/" + name).c_str(), BM_HostileFrameActions,
                                         attack)
                ->Unit(benchmark::kMillisecond);
    }
    return benchsupport::runBenchmarks(argc, argv);
}
