// Animated text labels: one tick of a style that re-renders its text image (a new render
// texture, the text and the masks multiplied in, a new sprite), for a short Latin label and a
// long wrapped Chinese one. Counter: "draws/tick" (draw calls the tick makes).
#include "bench/support/HeadlessScreen.h"
#include "core/text/CLabelBase.h"
#include "core/text/CLabelFactory.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <string>

namespace {

// Makes the context current before the director gets the view, and passes null on so that tick can
// report the benchmark as skipped.
eng::GLView* view() {
    eng::GLView* created = benchsupport::headlessScreen(720, 1280);
    if (created) {
        created->makeCurrent();
        eng::Director::getInstance()->setOpenGLView(created);
    }
    return created;
}

void tick(benchmark::State& state, int type, const char* text) {
    if (!view()) {
        state.SkipWithError("no headless EGL");
        return;
    }
    eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
    // Declared before label, so the label's reference is released before the pool is destroyed.
    eng::AutoreleasePool pool;
    eng::RefPtr<CLabelBase> label(CLabelFactory::shareLabelFactory()->createLabel(
        type, text, false, eng::TextHAlignment::Left, "Arial", 48));
    if (!label || !label->getMaskBatch()) {
        state.SkipWithError("no label or no mask picture (build themecore_assets)");
        return;
    }
    // Setup up to here stays outside the timed loop.
    label->startAnimation();
    eng::Renderer& renderer = eng::Renderer::getInstance();
    unsigned long long draws = 0;
    for (auto _ : state) {
        renderer.resetDrawCallCount();
        // The label's own interval is passed as the elapsed time, so one iteration stands for one
        // tick.
        label->execAnimation(label->getAnimationInterval());
        // Inside the timed loop, so the result includes the GPU's work and not just the issuing of
        // commands.
        glFinish();
        draws += renderer.drawCallCount();
        // Frees what the tick autoreleased before the next one starts; otherwise those objects
        // would pile up over the iterations. Its cost is part of the measured time.
        pool.drain();
    }
    // An average: 300 draws over 100 iterations give 3.
    state.counters["draws/tick"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
    // The text's area, which helps compare the times of short and long labels.
    state.counters["pixels"] = label->getTextWidth() * label->getTextHeight();
    label->stopAnimation();
}

void BM_FlowTickShortLatin(benchmark::State& state) {
    tick(state, kLabelLeftColorFlowChange, "Quelm Text");
}
void BM_FlowTickWrappedChinese(benchmark::State& state) {
    tick(state, kLabelLeftColorFlowChange,
         "动态文字随着手指移动而流动，颜色从左到右缓缓流过每一个字，直到整段文字都被点亮为止。");
}
void BM_RainbowTickShortLatin(benchmark::State& state) {
    tick(state, kLabelRainbowRotation, "Quelm Text");
}

BENCHMARK(BM_FlowTickShortLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlowTickWrappedChinese)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RainbowTickShortLatin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
