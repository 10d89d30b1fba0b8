// What each attack of a hostile theme costs now that the scene's budgets and the decoders' bounds
// hold (the attacks are made by tests/support/HostileThemes, the budgets are explained in
// docs/resource-budgets.md). Each attack runs in a process of its own, forked before any GL is
// made, so that its peak memory is its own and not what an earlier attack left in the driver.
// Per attack:
// - BM_HostileTheme/ATTACK: the theme built as the host builds it, then 5 frames of 1/30 s drawn
//   on a 270 × 480 headless screen, ending with glFinish: one iteration, its real time. Target
//   under 10 s. Counter peakRssMB: the process's peak resident memory (VmHWM) at the end; it
//   includes the GL driver, whose copy of each texture lives in the process with llvmpipe, and
//   startRssMB, what the process held before the build. Target under 1 GiB.
// - BM_HostileFrameActions/ATTACK, for the attacks on frame time: one frame of action work (the
//   director's action manager stepped by 1/30 s, nothing drawn) on the built scene, the mean of
//   many frames. Target at most 5 ms.
#include "bench/support/HeadlessScreen.h"
#include "bench/support/ThemeProgram.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "tests/support/HostileThemes.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kFrames = 5;
constexpr float kFrameTime = 1 / 30.0f;
constexpr int kActionFrames = 200;

// The peak resident set of this process, in bytes.
double peakRss() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    bool built = false;
    double buildAndFramesSeconds = 0;
    double startRssBytes = 0;
    double peakRssBytes = 0;
    double actionSecondsPerFrame = 0;
};

// The attack's theme built and run in this process (a fresh child).
Figures measure(const fs::path& root) {
    Figures figures;
    eng::GLView* view = benchsupport::headlessScreen(kWidth, kHeight);
    if (!view) return figures;
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(view);
    eng::AutoreleasePool pool;
    figures.startRssBytes = peakRss();
    const auto start = std::chrono::steady_clock::now();
    figures.built = benchsupport::showTheme(root.string(), 0, 0, kFrames, kFrameTime);
    figures.buildAndFramesSeconds = secondsSince(start);
    figures.peakRssBytes = peakRss();
    if (figures.built) {
        eng::ActionManager* actions = director->getActionManager();
        const auto frames = std::chrono::steady_clock::now();
        for (int i = 0; i < kActionFrames; ++i) actions->update(kFrameTime);
        figures.actionSecondsPerFrame = secondsSince(frames) / kActionFrames;
    }
    return figures;
}

// The figures of the attack measured in a child process; nothing built when the child fails.
Figures measureApart(const hostile::Attack& attack) {
    const fs::path root = fs::temp_directory_path() / ("themecore-bench-hostile-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    attack.write(root);
    Figures figures;
    int channel[2];
    if (pipe(channel) != 0) return figures;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Figures measured = measure(root);
        const bool sent = write(channel[1], &measured, sizeof measured) == ssize_t(sizeof measured);
        _exit(sent ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(channel[1]);
    if (child > 0) {
        if (read(channel[0], &figures, sizeof figures) != ssize_t(sizeof figures)) figures = Figures{};
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(channel[0]);
    fs::remove_all(root);
    return figures;
}

void BM_HostileTheme(benchmark::State& state, const hostile::Attack& attack) {
    Figures figures;
    for (auto _ : state) {
        figures = measureApart(attack);
        if (!figures.built) {
            state.SkipWithError("the theme does not build");
            return;
        }
        state.SetIterationTime(figures.buildAndFramesSeconds);
    }
    state.counters["peakRssMB"] = figures.peakRssBytes / 1e6;
    state.counters["startRssMB"] = figures.startRssBytes / 1e6;
}

void BM_HostileFrameActions(benchmark::State& state, const hostile::Attack& attack) {
    Figures figures;
    for (auto _ : state) {
        figures = measureApart(attack);
        if (!figures.built) {
            state.SkipWithError("the theme does not build");
            return;
        }
        state.SetIterationTime(figures.actionSecondsPerFrame);
    }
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
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        if (attacksFrameTime(attack))
            benchmark::RegisterBenchmark(("BM_HostileFrameActions/" + name).c_str(), BM_HostileFrameActions,
                                         attack)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    return benchsupport::runBenchmarks(argc, argv);
}
