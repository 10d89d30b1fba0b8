// How long a whole `themecore render` process takes for one frame of an empty theme, from
// starting the process to its exit, against a raw EGL process (bench/coldstart/RawFrame.cpp)
// that creates the context, draws one quad and writes the same PNG with the same libpng
// settings. Authors and CI run the tool thousands of times: what the tool adds to the least a
// process must do is the figure.
//
// Each iteration starts one process of each, one after the other, so both see the same load.
// Counters: the minimum and the median wall time of each over the iterations (a shared
// machine slows single runs at random; the minimum is what the process needs, the median what
// it usually takes), "ratio" = tool / raw of the medians, "minRatio" of the minima, and
// "samePng" (1 when both wrote the same bytes, so both compressed the same picture).
#include "bench/support/GeneratedThemes.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 40;

// Wall time of one process from its start to its exit; negative when it failed.
double runProcess(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool's own lines (a missing DIY folder, say) are not the benchmark's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ColdStart(benchmark::State& state) {
    const benchsupport::GeneratedThemeRoot root("bench-coldstart");
    const fs::path theme = root.path() / "empty";
    fs::create_directories(theme);
    std::ofstream(theme / "lwp.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<lwp width=\"1080\" height=\"1920\"><bg/><eff/><decorate/></lwp>\n";
    const fs::path toolOut = root.path() / "tool", rawPng = root.path() / "raw.png";
    const std::vector<std::string> tool = {THEMECORE_TOOL, "render",         theme.string(), "--frames", "1",
                                           "--out",        toolOut.string(), "--quiet"};
    const std::vector<std::string> raw = {THEMECORE_RAW_FRAME, rawPng.string()};
    std::vector<double> toolSeconds, rawSeconds;
    for (auto _ : state) {
        const double t = runProcess(tool);
        const double r = runProcess(raw);
        if (t < 0 || r < 0) {
            state.SkipWithError(t < 0 ? "themecore render failed" : "the raw EGL process failed");
            return;
        }
        toolSeconds.push_back(t);
        rawSeconds.push_back(r);
        state.SetIterationTime(t);
    }
    const double toolMin = *std::min_element(toolSeconds.begin(), toolSeconds.end());
    const double rawMin = *std::min_element(rawSeconds.begin(), rawSeconds.end());
    const double toolMedian = median(toolSeconds), rawMedian = median(rawSeconds);
    state.counters["tool_ms"] = toolMedian * 1e3;
    state.counters["raw_ms"] = rawMedian * 1e3;
    state.counters["toolMin_ms"] = toolMin * 1e3;
    state.counters["rawMin_ms"] = rawMin * 1e3;
    state.counters["ratio"] = rawMedian > 0 ? toolMedian / rawMedian : 0;
    state.counters["minRatio"] = rawMin > 0 ? toolMin / rawMin : 0;
    state.counters["samePng"] = contents(toolOut / "frame_0000.png") == contents(rawPng) ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_ColdStart)
    ->Name("BM_ColdStart/empty-theme")
    ->Iterations(kRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
