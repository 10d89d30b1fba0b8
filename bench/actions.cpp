// Action step cost: 1,000 nodes each running an endless sequence of move, rotate and fade,
// stepped at 1/60 s without GL, and the heap allocations of a steady frame (target 0); and
// full-screen grid effect frames on the headless GL context, running and ended.
// Counters: "allocs/frame" (operator new calls per frame over the timed frames), "actions"
// (running actions after the last frame), "draws/frame" (GL draw calls per frame).
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Waves3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kNodes = 1000;
constexpr float kFrameTime = 1 / 60.0f;

// The nodes and their actions, set up once per benchmark run and torn down after it.
struct Stage {
    std::vector<eng::RefPtr<eng::Node>> nodes;

    Stage() {
        eng::Director::getInstance()->reset();
        nodes.reserve(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            eng::Node* node = eng::Node::create();
            node->onEnter();
            // Staggered durations so that round boundaries fall on different frames.
            const float d = 0.5f + 0.001f * float(i % 97);
            auto* move = eng::MoveBy::create(d, {40, 10});
            node->runAction(eng::RepeatForever::create(
                eng::Sequence::create(move, eng::RotateBy::create(d, 90), eng::FadeOut::create(d),
                                      eng::FadeIn::create(d), move->reverse())));
            nodes.emplace_back(node);
        }
        // Warm up: every sequence crosses its boundaries once, the pool drains.
        for (int i = 0; i < 300; ++i) eng::Director::getInstance()->stepFrame(kFrameTime);
    }
    ~Stage() {
        for (auto& node : nodes) {
            node->onExit();
            node->cleanup();
        }
        nodes.clear();
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->stepFrame(0);
    }
};

void BM_ActionManagerStep(benchmark::State& state) {
    Stage stage;
    eng::ActionManager* manager = eng::Director::getInstance()->getActionManager();
    const unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) manager->update(kFrameTime);
    const double frames = double(state.iterations());
    state.counters["allocs/frame"] = double(benchsupport::allocationCount() - before) / frames;
    state.counters["actions"] = double(stage.nodes.front()->numberOfRunningActions() * stage.nodes.size());
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ActionManagerStep)->Unit(benchmark::kMicrosecond);

// The same through the director's frame (scheduler, actions, release pool) without drawing.
void BM_DirectorFrameWithoutDrawing(benchmark::State& state) {
    Stage stage;
    eng::Director* director = eng::Director::getInstance();
    const unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) director->stepFrame(kFrameTime);
    state.counters["allocs/frame"] =
        double(benchsupport::allocationCount() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_DirectorFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// A full-screen picture on the headless screen, the scene running; nullptr (the benchmark
// skipped) without GL.
eng::Sprite* fullScreenPicture(benchmark::State& state) {
    eng::GLView* view = benchsupport::headlessScreen(kScreenWidth, kScreenHeight);
    if (!view) {
        state.SkipWithError("no headless GL context");
        return nullptr;
    }
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(view);
    std::vector<uint8_t> pixels(std::size_t(kScreenWidth) * kScreenHeight * 4, 200);
    eng::Texture2D* texture =
        eng::Texture2D::createWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, kScreenWidth,
                                       kScreenHeight, eng::Size(kScreenWidth, kScreenHeight));
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setPosition(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->stepFrame(0);
    return sprite;
}

// Timed frames ending with glFinish, after ten that make the capture texture and the GL buffers.
void timeFrames(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    auto frame = [&] {
        director->stepFrame(kFrameTime);
        glFinish();
    };
    for (int i = 0; i < 10; ++i) frame();
    const unsigned long long before = benchsupport::allocationCount();
    unsigned long long draws = 0;
    for (auto _ : state) {
        frame();
        draws += eng::Renderer::getInstance().drawCallCount();
    }
    state.counters["allocs/frame"] =
        double(benchsupport::allocationCount() - before) / double(state.iterations());
    state.counters["draws/frame"] = double(draws) / double(state.iterations());
    director->reset();
    director->stepFrame(0);
    director->setOpenGLView(nullptr);
}

// A full-screen picture under 3D waves on a 16 × 16 grid: capture, mesh and draw per frame.
void BM_Waves3DFrame(benchmark::State& state) {
    eng::Sprite* sprite = fullScreenPicture(state);
    if (!sprite) return;
    sprite->runAction(eng::RepeatForever::create(eng::Waves3D::create(2, {16, 16}, 2, 40)));
    timeFrames(state);
}
// Enough frames to cross round boundaries of the repeated 2 s effect.
BENCHMARK(BM_Waves3DFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// A full-screen picture as it is (0), under tiles fading out (1: capture, tiles, draw per
// frame) and once they have gone (2: the end state held, nothing left to draw).
void BM_TilesEndStateFrame(benchmark::State& state) {
    eng::Sprite* sprite = fullScreenPicture(state);
    if (!sprite) return;
    constexpr float kRunning = 1e6f, kEnded = 0.1f;
    if (state.range(0) > 0)
        sprite->runAction(eng::FadeOutTRTiles::create(state.range(0) == 1 ? kRunning : kEnded, {16, 16}));
    timeFrames(state);
}
BENCHMARK(BM_TilesEndStateFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
