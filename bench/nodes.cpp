// The cost of a director frame: N sprites of one texture moving under a scene (scheduler,
// transforms, visit, batching and the GL draw into a 1080 × 1920 headless frame, ending with
// glFinish), and the scheduler alone stepping N timers and updates without GL. Counters:
// "draws/frame" (1 for one batched run of sprites), "allocs/frame" (operator new calls per
// frame; a steady frame makes none).
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;
constexpr float kFrameTime = 1.0f / 60;

eng::GLView* view() {
    return benchsupport::headlessScreen(kFrameWidth, kFrameHeight);
}

// Sprites that drift on their own update, as theme decorations do on their actions.
class Drifter : public eng::Sprite {
  public:
    static Drifter* create(eng::Texture2D* texture, float phase) {
        auto* sprite = new Drifter();
        sprite->phase_ = phase;
        sprite->setTexture(texture);
        sprite->setTextureRect(eng::Rect{0, 0, 16, 16});
        sprite->autorelease();
        return sprite;
    }
    void update(float dt) override {
        time_ += dt;
        setPosition(
            eng::Vec2{540 + 500 * std::sin(time_ + phase_), 960 + 900 * std::cos(time_ * 0.7f + phase_)});
        setRotation(time_ * 90);
    }

  private:
    float phase_ = 0;
    float time_ = 0;
};

void BM_DirectorFrameOfSprites(benchmark::State& state) {
    eng::GLView* v = view();
    if (!v) {
        state.SkipWithError("no headless EGL");
        return;
    }
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(v);
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithData(
        pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 16, 16, {16, 16});
    eng::Scene* scene = eng::Scene::create();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Drifter* sprite = Drifter::create(texture, i * 0.01f);
        sprite->scheduleUpdate();
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // Warm-up frames size the vertex buffers and the scheduler's lists.
    for (int i = 0; i < 3; ++i) director->stepFrame(kFrameTime);
    glFinish();

    unsigned long long allocations = 0, frames = 0, draws = 0;
    for (auto _ : state) {
        unsigned long long before = benchsupport::allocationCount();
        director->stepFrame(kFrameTime);
        allocations += benchsupport::allocationCount() - before;
        draws += eng::Renderer::getInstance().drawCallCount();
        glFinish();
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames);
    state.counters["draws/frame"] = double(draws) / double(frames);
    director->reset();
    director->setOpenGLView(nullptr);
}
BENCHMARK(BM_DirectorFrameOfSprites)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SchedulerStep(benchmark::State& state) {
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::Scheduler> scheduler = eng::Scheduler::create();
    const auto count = static_cast<int>(state.range(0));
    std::vector<int> targets(static_cast<std::size_t>(count));
    int fired = 0;
    for (int i = 0; i < count; ++i) {
        // Half every-frame updates, half timers of a tenth of a second.
        if (i % 2) {
            scheduler->scheduleUpdate([&fired](float) { ++fired; }, &targets[i], i % 7, false);
        } else {
            scheduler->schedule([&fired](float) { ++fired; }, &targets[i], "tick", 0.1f,
                                eng::Scheduler::kRepeatForever, 0, false);
        }
    }
    scheduler->update(kFrameTime);
    unsigned long long allocations = 0, frames = 0;
    for (auto _ : state) {
        unsigned long long before = benchsupport::allocationCount();
        scheduler->update(kFrameTime);
        allocations += benchsupport::allocationCount() - before;
        ++frames;
    }
    benchmark::DoNotOptimize(fired);
    state.counters["allocs/frame"] = double(allocations) / double(frames);
}
BENCHMARK(BM_SchedulerStep)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
