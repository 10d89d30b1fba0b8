// Particle frame cost: update + draw of 10,000 live particles per frame on the headless GL
// context (llvmpipe on CI machines), and the heap allocations of a steady frame (target 0).
// Counters: "allocs/frame" (operator new calls per frame, measured over the timed frames),
// "particles" (live after the last frame), "draws/frame" (GL draw calls per frame).
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kFrameSide = 1024;
constexpr unsigned int kParticles = 10000;
constexpr float kFrameTime = 1 / 60.0f;

eng::GLView* view() {
    return benchsupport::headlessScreen(kFrameSide, kFrameSide);
}

eng::Texture2D* dotTexture() {
    constexpr int side = 32;
    std::vector<uint8_t> pixels(side * side * 4, 255);
    for (int i = 0; i < side * side; ++i) {
        int x = i % side - side / 2, y = i / side - side / 2;
        auto alpha = static_cast<uint8_t>(x * x + y * y < side * side / 4 ? 255 : 0);
        for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = alpha;
    }
    return eng::Texture2D::createWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, side, side,
                                          eng::Size{side, side});
}

// A fountain that stays full: 10,000 live particles, about 3,300 born and as many dying per second.
eng::RefPtr<eng::ParticleSystemQuad> makeFountain(bool withTexture) {
    eng::RefPtr<eng::ParticleSystemQuad> system =
        eng::ParticleSystemQuad::createWithTotalParticles(kParticles);
    system->setRandomSeed(42);
    if (withTexture) system->setTexture(dotTexture());
    system->setBlendAdditive(true);
    // More asked for than there is room: the system stays at its 10,000.
    system->setEmissionRate(5000);
    system->setLife(3);
    system->setLifeVar(0.5f);
    system->setAngle(90);
    system->setAngleVar(40);
    system->setSpeed(300);
    system->setSpeedVar(60);
    system->setGravity(eng::Vec2{0, -200});
    system->setPosVar(eng::Vec2{100, 10});
    system->setStartSize(12);
    system->setStartSizeVar(4);
    system->setEndSize(2);
    system->setStartSpin(0);
    system->setEndSpin(180);
    system->setStartColor({1, 0.6f, 0.2f, 1});
    system->setEndColor({0.2f, 0.1f, 0.8f, 0});
    system->setPosition(eng::Vec2{kFrameSide / 2.0f, kFrameSide / 4.0f});
    // Run until full and steady before anything is measured.
    for (int i = 0; i < 300; ++i) system->update(kFrameTime);
    return system;
}

void BM_ParticleUpdate(benchmark::State& state) {
    eng::RefPtr<eng::ParticleSystemQuad> system = makeFountain(false);
    unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) system->update(kFrameTime);
    state.counters["allocs/frame"] = benchmark::Counter(double(benchsupport::allocationCount() - before),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["particles"] = system->getParticleCount();
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateAndDraw(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    view()->makeCurrent();
    view()->bindDefaultFramebuffer();
    view()->setViewport();
    eng::Renderer& renderer = eng::Renderer::getInstance();
    renderer.setProjection(eng::Mat4::orthographic(0, kFrameSide, 0, kFrameSide, -1024, 1024));
    eng::RefPtr<eng::ParticleSystemQuad> system = makeFountain(true);
    auto frame = [&] {
        system->update(kFrameTime);
        glClear(GL_COLOR_BUFFER_BIT);
        system->visit();
        renderer.flush();
        // The frame is done when the GL is done with it.
        glFinish();
    };
    // The first draw makes the GL buffers: not a steady frame.
    frame();
    eng::AutoreleasePool::current().drain();
    renderer.resetDrawCallCount();
    unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = benchmark::Counter(double(benchsupport::allocationCount() - before),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["draws/frame"] =
        benchmark::Counter(double(renderer.drawCallCount()), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = system->getParticleCount();
    // Which GL did the work (llvmpipe on machines without a GPU).
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_ParticleUpdateAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
