// Quad batching cost on the headless GL context (llvmpipe on CI machines): N sprite quads of
// one texture per frame, and the same with the texture changing every quad, which defeats
// batching. Counters: "draws/frame" (GL draw calls per frame; 1 for a batched run up to
// 16384 quads), "allocs/frame" (operator new calls per frame; a steady frame makes none).
// Also the decode time of a 1080 × 1920 PNG and JPEG held in memory.
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

// The frame size serves both as the GL view and projection of the quad benchmarks and as the size
// of the image that is encoded for decoding, so a change here moves both groups of results.
constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;

eng::GLView* view() {
    return benchsupport::headlessScreen(kFrameWidth, kFrameHeight);
}

// Fills 16 × 16 opaque pixels, 1024 bytes in steps of 4, with one colour. It must run after view()
// has succeeded, as runFrames does, because making a texture needs a GL context. The reference
// taken with retain() is never given back here, which suits the static pointers that hold the
// result.
eng::Texture2D* solidTexture(uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t pixels[16 * 16 * 4] = {};
    std::vector<uint8_t> data(pixels, pixels + sizeof pixels);
    for (std::size_t i = 0; i < data.size(); i += 4)
        data[i] = r, data[i + 1] = g, data[i + 2] = b, data[i + 3] = 255;
    eng::Texture2D* texture =
        eng::Texture2D::createWithData(data.data(), eng::Texture2D::PixelFormat::RGBA8888, 16, 16, {16, 16});
    texture->retain();
    return texture;
}

// Lays 16 × 16 quads out on a grid of 60 columns, 18 apart, and 100 rows, 19 apart. Quad 61 gets x
// = 18 and y = 19. The far corner is 59 * 18 + 16 = 1078 by 99 * 19 + 16 = 1897, inside the frame
// even after the shift by one in runFrames. From quad 6000 on, positions repeat.
std::vector<eng::V3F_C4B_T2F_Quad> quads(std::size_t count) {
    std::vector<eng::V3F_C4B_T2F_Quad> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = float(i % 60) * 18, y = float(i / 60 % 100) * 19;
        const eng::Color4B c{255, 255, 255, 255};
        out[i].bl = {x, y, 0, c, 0, 1};
        out[i].br = {x + 16, y, 0, c, 1, 1};
        out[i].tl = {x, y + 16, 0, c, 0, 0};
        out[i].tr = {x + 16, y + 16, 0, c, 1, 0};
    }
    return out;
}

// Times the same quads with one texture or, when alternate is set, with blue for odd indices and
// red for even ones, so that neighbours never share a texture.
void runFrames(benchmark::State& state, bool alternate) {
    if (!view()) {
        state.SkipWithError("no headless GL");
        return;
    }
    // Made on the first run that has a context and kept for later runs, so texture creation stays
    // out of the timed loop.
    static eng::Texture2D* red = solidTexture(255, 0, 0);
    static eng::Texture2D* blue = solidTexture(0, 0, 255);
    const auto batch = quads(std::size_t(state.range(0)));
    eng::Renderer& renderer = eng::Renderer::getInstance();
    renderer.setProjection(eng::Mat4::orthographic(0, kFrameWidth, 0, kFrameHeight, -1024, 1024));
    const eng::AffineTransform modelView = eng::AffineTransform::translation(1, 1);
    auto frame = [&] {
        renderer.resetDrawCallCount();
        glClear(GL_COLOR_BUFFER_BIT);
        // Quads are handed over one at a time, which leaves all merging to the renderer.
        for (std::size_t i = 0; i < batch.size(); ++i)
            renderer.drawQuads(alternate && (i & 1) ? blue : red, nullptr,
                               eng::BlendFunc::alphaPremultiplied(), &batch[i], 1, modelView);
        renderer.flush();
        glFinish();
    };
    frame();  // warm-up: buffers reach their size
    const unsigned long long allocationsBefore = benchsupport::allocationCount();
    for (auto _ : state) frame();
    // Read before any counter is set: the counter map's own nodes are allocations too.
    const unsigned long long allocations = benchsupport::allocationCount() - allocationsBefore;
    // The division is by at least 1, so a run without iterations reports a number.
    state.counters["allocs/frame"] =
        double(allocations) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Each frame resets the draw count first, so this is the last frame's count and needs no
    // division.
    state.counters["draws/frame"] = double(renderer.drawCallCount());
}

void BM_BatchedQuads(benchmark::State& state) {
    runFrames(state, false);
}
void BM_AlternatingTextures(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_BatchedQuads)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlternatingTextures)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Builds a test picture and returns it as the bytes of a file of the given type. Red ramps across
// and green down, so column 540 gives 540 * 255 / 1080 = 127, while blue steps by 7 per pixel and
// wraps at 256.
std::string encoded(const char* extension) {
    std::vector<uint8_t> rgba(std::size_t(kFrameWidth) * kFrameHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::size_t p = i / 4;
        rgba[i] = uint8_t(p % kFrameWidth * 255 / kFrameWidth);
        rgba[i + 1] = uint8_t(p / kFrameWidth * 255 / kFrameHeight);
        rgba[i + 2] = uint8_t((p * 7) & 0xFF);
        rgba[i + 3] = 255;
    }
    eng::Image image;
    image.initWithRawData(rgba.data(), rgba.size(), kFrameWidth, kFrameHeight, true);
    const std::string path = std::string("/tmp/themecore-bench-render.") + extension;
    image.saveToFile(path);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(path.c_str());
    return bytes;
}

// Encoding happens once, before the loop; constructing and destroying the Image are timed along
// with the decode.
void decode(benchmark::State& state, const char* extension) {
    const std::string bytes = encoded(extension);
    for (auto _ : state) {
        eng::Image image;
        const bool ok = image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        benchmark::DoNotOptimize(ok);
    }
    // Throughput counts decoded RGBA bytes, 8,294,400 per image, and not the compressed input. The
    // cast comes first so the product is computed in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * kFrameWidth * kFrameHeight * 4);
}

void BM_DecodePng1080x1920(benchmark::State& state) {
    decode(state, "png");
}
void BM_DecodeJpeg1080x1920(benchmark::State& state) {
    decode(state, "jpg");
}
BENCHMARK(BM_DecodePng1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
