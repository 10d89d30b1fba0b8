// Text costs: laying out and drawing text with FreeType (a clock's digits, a wrapped Chinese
// paragraph), a TTF label redrawn in place as a clock ticks, and a character-atlas label
// rewriting its quads (target: no heap allocation).
// Counters: "allocs/op" (operator new calls per iteration).
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Null when there is no headless GL; the two label benchmarks check for that before they make a
// label, and the two layout benchmarks need no GL view.
eng::GLView* view() {
    return benchsupport::headlessScreen(64, 64);
}

// The five copies are joined without a line break, so a line count above one comes from wrapping
// alone.
std::string chineseParagraph() {
    std::string text;
    const std::string line = "周三 12月23日 今天天气晴朗，适合出门散步。";
    for (int i = 0; i < 5; ++i) text += line;
    return text;
}

void BM_LayoutClockText(benchmark::State& state) {
    eng::TextBitmap bitmap;
    const eng::TextDefinition definition{"12:45", "Arial", 60, {}};
    for (auto _ : state) {
        eng::Fonts::getInstance().renderText(definition, bitmap);
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(bitmap.coverage.data());
    }
}
BENCHMARK(BM_LayoutClockText);

void BM_LayoutChineseParagraph(benchmark::State& state) {
    eng::TextBitmap bitmap;
    const eng::TextDefinition definition{
        chineseParagraph(), "Arial", 32, {600, 0}, eng::TextHAlignment::Center};
    for (auto _ : state) {
        eng::Fonts::getInstance().renderText(definition, bitmap);
        benchmark::DoNotOptimize(bitmap.coverage.data());
    }
    // Read from the last layout, which stands for all of them because the definition does not
    // change.
    state.counters["lines"] = bitmap.lineCount;
}
BENCHMARK(BM_LayoutChineseParagraph);

void BM_LabelSetStringInPlace(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no headless GL");
        return;
    }
    // Declared before the label so that it is destroyed after it.
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::LabelTTF> label = eng::LabelTTF::create("12:45", "Arial", 60);
    bool flip = false;
    for (auto _ : state) {
        // The first pass sets "12:46" over the initial "12:45", and every later pass swaps them,
        // so no call repeats the text already shown.
        label->setString((flip = !flip) ? "12:46" : "12:45");
        // Inside the timed loop, so GL work the new text queues is paid for in its own iteration.
        glFinish();
    }
}
BENCHMARK(BM_LabelSetStringInPlace);

void BM_LabelAtlasSetString(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no headless GL");
        return;
    }
    eng::AutoreleasePool pool;
    // Opaque white RGBA, 110 × 16 × 4 = 7040 bytes. Cells 10 wide give 11 characters from '0': the
    // ten digits and ':', which follows '9' in ASCII, so the clock texts are covered.
    std::vector<uint8_t> pixels(110 * 16 * 4, 255);
    eng::RefPtr<eng::Texture2D> texture =
        eng::Texture2D::createWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 110, 16, {});
    eng::RefPtr<eng::LabelAtlas> atlas = eng::LabelAtlas::createWithTexture("12:45", texture, 10, 16, '0');
    // Built before the count is taken, so their construction stays out of it.
    const std::string texts[] = {"12:46", "12:45"};
    bool flip = false;
    const unsigned long long before = benchsupport::allocationCount();
    for (auto _ : state) atlas->setString(texts[(flip = !flip) ? 0 : 1]);
    // Averaged over the iterations: one allocation in each call would show as 1.
    state.counters["allocs/op"] = benchmark::Counter(
        static_cast<double>(benchsupport::allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LabelAtlasSetString);

}  // namespace

BENCHMARK_MAIN();
