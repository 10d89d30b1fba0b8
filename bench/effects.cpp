// Touch and particle effect frame costs on the headless GL context (llvmpipe on CI machines):
// the ripple surface's step of its 40 × 30 grid with 10 live ripples, its draw at rest and
// with ripples, and a theme's particle effects (one from an effect file, one from a particle
// definition file) updated and drawn per frame. Counters: "ripples" (live ripple records),
// "allocs/step" or "allocs/frame" (operator new calls, over the timed iterations),
// "draws/frame" (the engine's count), "glDraws/frame" (GL draw calls), "particles".
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "core/scene/COrinSence.h"
#include "core/touch/CZaviRippleSprite.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/ForwardingRenderBackend.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// The ripple picture's own size, shown at scale 1: the window the ripple builder designs for.
constexpr int kWidth = 270, kHeight = 480;
constexpr float kFrameTime = 1 / 30.0f;
constexpr int kRipples = 10;
// Ripples stay parents without mirrored children while their front is nearer than the closest
// window edge to their centres (the grid's middle: 135 units): 1.3 s of age at 100 units/s.
constexpr float kChildlessAge = 1.3f;

eng::GLView* view() {
    static eng::GLView* headless = [] {
        eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
        eng::GLView* created = benchsupport::headlessScreen(kWidth, kHeight);
        if (created) {
            created->setFrameSize(kWidth, kHeight);
            eng::Director::getInstance()->setOpenGLView(created);
        }
        return created;
    }();
    return headless;
}

std::string fixture(const std::string& name) {
    return std::string(THEMECORE_SOURCE_DIR) + "/tests/fixtures/effects/" + name;
}

// The built-in ripple picture when it was drawn, else the fixtures' stand-in of the same size.
eng::RefPtr<CZaviRippleSprite> rippleSurface() {
    eng::RefPtr<CZaviRippleSprite> surface =
        CZaviRippleSprite::rippleSpriteWithFile("lwp/ripple_texture.png");
    if (!surface) surface = CZaviRippleSprite::rippleSpriteWithFile(fixture("assets/lwp/ripple_texture.png"));
    return surface;
}

// Ten touch ripples around the grid's middle, ages spread over [0, kChildlessAge) by starting
// them one after another.
void startRipples(CZaviRippleSprite& surface) {
    const int stepsBetween = static_cast<int>(kChildlessAge / kFrameTime) / kRipples;
    for (int i = 0; i < kRipples; ++i) {
        surface.addRipple({125.0f + static_cast<float>(i % 5) * 5, 230.0f + static_cast<float>(i / 5) * 20},
                          RIPPLE_TYPE_DAMPED_WAVE, 4);
        for (int s = 0; s < stepsBetween; ++s) surface.update(kFrameTime);
    }
}

// The 40 × 30 grid with kRipples live ripples (the argument, shown as "ripples:10").
void BM_RippleStep(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    eng::RefPtr<CZaviRippleSprite> surface = rippleSurface();
    if (!surface) {
        state.SkipWithError("no ripple picture");
        return;
    }
    startRipples(*surface);
    // Steps left until the oldest front would reach the nearest edge.
    const int childlessSteps = static_cast<int>(kChildlessAge / kFrameTime);
    const int stepsPerRound = childlessSteps - kRipples * static_cast<int>(childlessSteps / kRipples);
    int steps = 0;
    unsigned long long allocations = 0;
    double ripples = 0;
    for (auto _ : state) {
        const unsigned long long before = benchsupport::allocationCount();
        surface->update(kFrameTime);
        allocations += benchsupport::allocationCount() - before;
        ripples += static_cast<double>(surface->getRippleList().size());
        // Keep ten childless ripples: start over before the oldest front reaches an edge.
        if (++steps == stepsPerRound) {
            state.PauseTiming();
            surface = rippleSurface();
            startRipples(*surface);
            steps = 0;
            eng::AutoreleasePool::current().drain();
            state.ResumeTiming();
        }
    }
    state.counters["ripples"] = benchmark::Counter(ripples, benchmark::Counter::kAvgIterations);
    state.counters["allocs/step"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(surface->getQuadCountX()) + "x" + std::to_string(surface->getQuadCountY()) +
                   " grid");
}
BENCHMARK(BM_RippleStep)
    ->Name("BM_RippleStep/40x30")
    ->ArgName("ripples")
    ->Arg(kRipples)
    ->Unit(benchmark::kMicrosecond);

// Counts the GL draw calls of a frame on their way to the device: one per quad draw (split
// where 16-bit indices end), one per run of a mesh.
struct DrawCallCounter final : eng::ForwardingRenderBackend {
    DrawCallCounter() : ForwardingRenderBackend(eng::Renderer::getInstance().backend()) {}
    unsigned long long calls = 0;
    void drawQuads(const eng::QuadDraw& draw) override {
        ForwardingRenderBackend::drawQuads(draw);
        calls += (draw.count + kMaxQuadsPerDraw - 1) / kMaxQuadsPerDraw;
    }
    void drawMesh(const eng::MeshDraw& draw) override {
        ForwardingRenderBackend::drawMesh(draw);
        calls += draw.indices ? 1 : draw.runs;
    }
};

// The surface drawn into the 270 × 480 frame: at rest (no live ripple: one quad through the
// renderer's batch) or with the ten ripples (the mesh), stepped by 0 s before each frame so
// that its coordinates change hands every frame as in a running scene.
void rippleDraw(benchmark::State& state, bool live) {
    if (!view()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    view()->makeCurrent();
    view()->bindDefaultFramebuffer();
    view()->setViewport();
    eng::Director::getInstance()->setProjection2D();
    eng::RefPtr<CZaviRippleSprite> surface = rippleSurface();
    if (!surface) {
        state.SkipWithError("no ripple picture");
        return;
    }
    if (live) startRipples(*surface);
    eng::Renderer& renderer = eng::Renderer::getInstance();
    auto frame = [&] {
        surface->update(0);
        glClear(GL_COLOR_BUFFER_BIT);
        surface->visit();
        renderer.flush();
        glFinish();
    };
    // The first frame makes the GL buffers.
    frame();
    DrawCallCounter counter;
    renderer.setBackend(&counter);
    renderer.resetDrawCallCount();
    const unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = benchmark::Counter(double(benchsupport::allocationCount() - before),
                                                        benchmark::Counter::kAvgIterations);
    renderer.setBackend(&counter.next());
    state.counters["draws/frame"] =
        benchmark::Counter(double(renderer.drawCallCount()), benchmark::Counter::kAvgIterations);
    state.counters["glDraws/frame"] =
        benchmark::Counter(double(counter.calls), benchmark::Counter::kAvgIterations);
    state.counters["ripples"] = static_cast<double>(surface->getRippleList().size());
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_RippleDrawAtRest(benchmark::State& state) {
    rippleDraw(state, false);
}
BENCHMARK(BM_RippleDrawAtRest)->Unit(benchmark::kMicrosecond);

void BM_RippleDrawLive(benchmark::State& state) {
    rippleDraw(state, true);
}
BENCHMARK(BM_RippleDrawLive)->Unit(benchmark::kMicrosecond);

// One theme effect, built the way a theme's effects section builds it, run to its steady
// state and then updated and drawn each frame.
void effectFrames(benchmark::State& state, const char* theme, bool definitionFile) {
    if (!view()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    view()->makeCurrent();
    view()->bindDefaultFramebuffer();
    view()->setViewport();
    eng::Director::getInstance()->setProjection2D();
    const std::string root = fixture(theme);
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    layer->GeneralSence(root + "/lwp.xml", root);
    eng::Array* effects = layer->getEffects();
    auto* system = dynamic_cast<eng::ParticleSystemQuad*>(effects->objectAtIndex(definitionFile ? 1 : 0));
    if (!system) {
        state.SkipWithError("the theme's effect was not built");
        return;
    }
    system->setRandomSeed(42);
    for (int i = 0; i < 300; ++i) system->update(kFrameTime);
    eng::Renderer& renderer = eng::Renderer::getInstance();
    auto frame = [&] {
        system->update(kFrameTime);
        glClear(GL_COLOR_BUFFER_BIT);
        system->visit();
        renderer.flush();
        glFinish();
    };
    frame();
    eng::AutoreleasePool::current().drain();
    renderer.resetDrawCallCount();
    const unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = benchmark::Counter(double(benchsupport::allocationCount() - before),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["draws/frame"] =
        benchmark::Counter(double(renderer.drawCallCount()), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = system->getParticleCount();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_EffectFileUpdateAndDraw(benchmark::State& state) {
    effectFrames(state, "night-sky", false);
}
BENCHMARK(BM_EffectFileUpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_PlistEffectUpdateAndDraw(benchmark::State& state) {
    effectFrames(state, "night-sky", true);
}
BENCHMARK(BM_PlistEffectUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
