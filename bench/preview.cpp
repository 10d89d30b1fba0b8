// The live preview's frame delivery: the embedded default theme playing in the preview at its
// own 30 frames a second, and a page (an HTTP client on loopback, asking for each next frame as
// the page does) receiving them, at 540 × 960 and at 1080 × 1920. Figures: frames received per
// second of wall time (the target: the scene's 30 at 540 × 960), the process's CPU time per
// frame received (rendering, read-back, JPEG encoding, the server and the client together),
// and the size of a frame. Each run streams for kSeconds after a warm-up.
#include "bench/support/ThemeProgram.h"
#include "tools/themecore/preview/PreviewChannel.h"
#include "tools/themecore/preview/PreviewServer.h"
#include "tools/themecore/preview/PreviewSession.h"
#include "tools/themecore/preview/PreviewTimeline.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kWarmUp{1};
constexpr std::chrono::seconds kSeconds{5};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

void BM_PreviewStream(benchmark::State& state, const char* size) {
    themecore::PreviewTimeline timeline("");
    std::string why;
    if (!timeline.setOptions({{"--size", size}, {"--time", "2026-03-09T10:08:30"}}, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    themecore::PreviewChannel channel;
    themecore::PreviewServer server(channel, themecore::PreviewServer::randomToken());
    if (!server.start(0, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::string token = server.url().substr(server.url().find("token=") + 6);
    themecore::PreviewSession session(channel, timeline);
    session.start(true);

    for (auto _ : state) {
        std::atomic<bool> counting{false}, done{false};
        std::atomic<long> frames{0}, bytes{0};
        std::thread page([&] {
            httplib::Client client("127.0.0.1", server.port());
            const httplib::Headers headers = {{"X-Preview-Token", token}};
            uint64_t after = 0;
            while (!done) {
                auto frame = client.Get("/frame?after=" + std::to_string(after), headers);
                if (!frame || frame->status != 200) continue;
                after = std::stoull(frame->get_header_value("X-Frame-Seq"));
                if (counting) {
                    ++frames;
                    bytes += static_cast<long>(frame->body.size());
                }
            }
        });
        const Clock::time_point warm = Clock::now() + kWarmUp;
        while (Clock::now() < warm) session.turn(std::chrono::milliseconds(33));
        const double cpuStart = cpuSeconds();
        const Clock::time_point start = Clock::now();
        counting = true;
        while (Clock::now() - start < kSeconds) session.turn(std::chrono::milliseconds(33));
        counting = false;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpuSeconds() - cpuStart;
        done = true;
        // The page's last wait ends with the next frame.
        while (channel.framesWaitedOn() > 0) session.turn(std::chrono::milliseconds(33));
        page.join();
        state.SetIterationTime(wall);
        const double received = static_cast<double>(frames.load());
        state.counters["fps"] = received / wall;
        state.counters["cpu_ms/frame"] = received > 0 ? cpu * 1e3 / received : 0;
        state.counters["KB/frame"] = received > 0 ? bytes.load() / received / 1024 : 0;
    }
    server.stop();
}

}  // namespace

BENCHMARK_CAPTURE(BM_PreviewStream, 540x960, "540x960")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PreviewStream, 1080x1920, "1080x1920")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchsupport::prepareThemeProgram();
    return benchsupport::runBenchmarks(argc, argv);
}
