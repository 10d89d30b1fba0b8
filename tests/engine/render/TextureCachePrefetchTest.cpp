#include "engine/base/AutoreleasePool.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using eng::DecodedImageCache;
using eng::Texture2D;
using eng::TextureCache;

// What a texture holds on the GL side, read back through a frame buffer.
std::vector<uint8_t> readBack(const Texture2D& texture) {
    // The binding found here is restored at the end, so reading a texture back doesn't redirect
    // later drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Asking for the name makes a deferred texture upload its pixels, so callers check
    // isDeferred() before they read back.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(), 0);
    // Four bytes a pixel whatever the texture's own format, since the read below asks for RGBA: a
    // 4 × 2 picture needs 32. The cast makes the whole product size_t.
    std::vector<uint8_t> pixels(std::size_t(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
    glReadPixels(0, 0, texture.getPixelsWide(), texture.getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// A picture large enough that a worker is still decoding it when a build ends: noisy colours
// (it compresses into many IDAT chunks) under a varying alpha. Damaged, one byte of its last
// IDAT chunk is changed, so that its decode fails after most rows are out.
std::string largePicture(const std::string& name, bool damaged) {
    // 512 × 1024 pixels of 4 bytes make 2 MiB of raw data.
    const int width = 512, height = 1024;
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    // The fixed start gives the same picture on every run.
    uint32_t noise = 12345;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The colours below
        // come from its upper bytes.
        noise = noise * 1664525u + 1013904223u;
        rgba[i] = uint8_t(noise >> 24);
        rgba[i + 1] = uint8_t(noise >> 16);
        // i / 4 is the pixel's index, its remainder by the width the column and its quotient the
        // row: pixel 513 is column 1 of row 1. Blue follows the column, cut to 8 bits, and alpha
        // the row, starting over every 256 rows.
        rgba[i + 2] = uint8_t((i / 4) % width);
        rgba[i + 3] = uint8_t((i / 4 / width) % 256);
    }
    const std::string path = testsupport::outputPath("prefetch-large-" + name);
    eng::Image image;
    // An empty path stands for failure here and further down, and the caller checks for it.
    if (!image.initWithRawData(rgba.data(), rgba.size(), width, height, false) || !image.saveToFile(path))
        return {};
    if (!damaged) return eng::FileUtils::normalizePath(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Closed before the same file is opened again for writing with its contents cut off.
    in.close();
    // Searching from the end finds the last chunk, so the data before it stays sound and most rows
    // decode before the error shows.
    const std::size_t lastChunk = bytes.rfind("IDAT");
    // The chunk's type takes 4 bytes, so offset 8 from it is the fifth byte of its data. The file
    // has to reach that far before the byte is touched.
    if (lastChunk == std::string::npos || lastChunk + 8 >= bytes.size()) return {};
    // An exclusive or with a nonzero value is sure to change the byte. The chunk's checksum is
    // left as it was and no longer matches.
    bytes[lastChunk + 8] = char(bytes[lastChunk + 8] ^ 0x5A);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return eng::FileUtils::normalizePath(path);
}

// Until a worker has begun (or finished) decoding the file.
void waitForDecodeStart(const std::string& path) {
    using Holding = DecodedImageCache::Holding;
    // Bounds the wait, so a worker that never starts can't hang the test. On a timeout the
    // function simply returns and the caller carries on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Any state other than Queued ends the wait, so the decode may already be over when this
    // returns.
    while (DecodedImageCache::getInstance().holding(path) == Holding::Queued &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

// A copy of what a load gave, which stays comparable after the texture is gone. The defaults stand
// for a failed load, recognised by a width of 0.
struct Loaded {
    int wide = 0, high = 0;
    bool premultiplied = false;
    std::string source;
    std::vector<uint8_t> pixels;
};

class TextureCachePrefetchTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        TextureCache::getInstance().removeAllTextures();
        DecodedImageCache::getInstance().clear();
    }
    void TearDown() override {
        DecodedImageCache::getInstance().waitIdle();
        DecodedImageCache::getInstance().clear();
        TextureCache::getInstance().removeAllTextures();
        eng::AutoreleasePool::current().drain();
    }
    static std::string fixture(const std::string& name) {
        return eng::FileUtils::normalizePath(testsupport::fixturePath("prefetch/" + name));
    }
    static std::vector<Loaded> loadAll(const std::vector<std::string>& paths) {
        std::vector<Loaded> loaded;
        for (const std::string& path : paths) {
            Texture2D* texture = TextureCache::getInstance().addImage(path);
            if (!texture) {
                loaded.push_back({});
                continue;
            }
            loaded.push_back({texture->getPixelsWide(), texture->getPixelsHigh(),
                              texture->hasPremultipliedAlpha(), texture->getSourceFile(),
                              readBack(*texture)});
        }
        eng::Renderer::getInstance().backend().forgetState();
        return loaded;
    }
};

TEST_F(TextureCachePrefetchTest, PrefetchedTexturesEqualColdOnes) {
    const std::vector<std::string> paths = {fixture("rgb8.png"), fixture("palette8_trns.png"),
                                            fixture("sub/gray_alpha8.png"), fixture("sub/halves16x8.jpg")};
    const std::vector<Loaded> cold = loadAll(paths);
    // Otherwise the warm load would return the textures already cached and take nothing from the
    // decoded pictures.
    TextureCache::getInstance().removeAllTextures();

    // The counters keep running across tests, so the result is judged by the difference from this
    // snapshot.
    const auto before = DecodedImageCache::getInstance().stats();
    {
        DecodedImageCache::Scope prefetch(testsupport::fixturePath("prefetch"));
        // With all decoding finished before the load, each of the four pictures can be taken
        // ready-made, which the count after the scope relies on.
        DecodedImageCache::getInstance().waitIdle();
        const std::vector<Loaded> warm = loadAll(paths);
        ASSERT_EQ(warm.size(), cold.size());
        for (std::size_t i = 0; i < cold.size(); ++i) {
            SCOPED_TRACE(paths[i]);
            // Two failed loads would compare as equal, so the reference has to be a real picture
            // first.
            EXPECT_GT(cold[i].wide, 0);
            EXPECT_EQ(warm[i].wide, cold[i].wide);
            EXPECT_EQ(warm[i].high, cold[i].high);
            EXPECT_EQ(warm[i].premultiplied, cold[i].premultiplied);
            EXPECT_EQ(warm[i].source, cold[i].source);
            EXPECT_EQ(warm[i].pixels, cold[i].pixels);
        }
    }
    // Checked after the closing brace, because it is the scope's destructor that drops the
    // leftovers.
    EXPECT_EQ(DecodedImageCache::getInstance().stats().taken - before.taken, paths.size());
    // The scope's end forgot what the build did not take (the broken picture).
    EXPECT_EQ(DecodedImageCache::getInstance().readyCount(), 0u);
    EXPECT_EQ(DecodedImageCache::getInstance().heldBytes(), 0u);
}

TEST_F(TextureCachePrefetchTest, BrokenPictureLogsItsLinesOnce) {
    struct Case {
        // True lets the workers finish before the load; false lets the load meet the file in
        // whatever state it is in by then.
        bool waitForWorkers;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.waitForWorkers);
        // The second round has to load rgb8.png again, not find it cached from the first.
        TextureCache::getInstance().removeAllTextures();
        testsupport::LogCapture log;
        DecodedImageCache::Scope prefetch(testsupport::fixturePath("prefetch"));
        if (c.waitForWorkers) DecodedImageCache::getInstance().waitIdle();
        EXPECT_EQ(TextureCache::getInstance().addImage(fixture("truncated.png")), nullptr);
        EXPECT_EQ(log.count("cannot decode picture " + fixture("truncated.png")), 1u);
        EXPECT_EQ(log.count("PNG decoding failed"), 1u);
        // A sound picture loaded after the broken one must still work and log nothing, which
        // leaves the total at the two lines checked above.
        EXPECT_NE(TextureCache::getInstance().addImage(fixture("rgb8.png")), nullptr);
        EXPECT_EQ(log.lines().size(), 2u);
    }
}

// Inside a build's deferred-upload scope a picture gives a texture sized from its header at
// once, with or without decode workers, and its pixels once the scope finishes (or at the
// first use of its GL name): the same textures as loaded outside the scope.
TEST_F(TextureCachePrefetchTest, DeferredTexturesEqualColdOnes) {
    const std::vector<std::string> paths = {fixture("rgb8.png"), fixture("palette8_trns.png"),
                                            fixture("sub/gray_alpha8.png"), fixture("sub/halves16x8.jpg")};
    const std::vector<Loaded> cold = loadAll(paths);
    struct Case {
        const char* name;
        bool workers;
        bool useBeforeFinish;
    };
    for (const Case c : {Case{"workers", true, false}, Case{"no workers", false, false},
                         Case{"name used before the end", true, true}}) {
        SCOPED_TRACE(c.name);
        TextureCache::getInstance().removeAllTextures();
        DecodedImageCache::getInstance().setMaxBytes(c.workers ? DecodedImageCache::kDefaultMaxBytes : 0);
        std::vector<eng::RefPtr<Texture2D>> textures;
        {
            DecodedImageCache::Scope prefetch(testsupport::fixturePath("prefetch"));
            TextureCache::DeferredUploads uploads;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                Texture2D* texture = TextureCache::getInstance().addImage(paths[i]);
                ASSERT_NE(texture, nullptr);
                EXPECT_EQ(texture->getPixelsWide(), cold[i].wide);
                EXPECT_EQ(texture->getPixelsHigh(), cold[i].high);
                EXPECT_EQ(texture->hasPremultipliedAlpha(), cold[i].premultiplied);
                EXPECT_TRUE(texture->isDeferred());
                EXPECT_EQ(TextureCache::getInstance().addImage(paths[i]), texture);
                textures.emplace_back(texture);
            }
            if (c.useBeforeFinish) {
                EXPECT_NE(textures.front()->getName(), 0u);
                EXPECT_FALSE(textures.front()->isDeferred());
                EXPECT_EQ(readBack(*textures.front()), cold.front().pixels);
            }
            EXPECT_TRUE(uploads.finish().empty());
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(paths[i]);
            EXPECT_FALSE(textures[i]->isDeferred());
            EXPECT_EQ(textures[i]->getSourceFile(), cold[i].source);
            EXPECT_EQ(readBack(*textures[i]), cold[i].pixels);
        }
        eng::Renderer::getInstance().backend().forgetState();
    }
    DecodedImageCache::getInstance().setMaxBytes(DecodedImageCache::kDefaultMaxBytes);
}

// A picture whose header is sound but whose data is not becomes a transparent texture of its
// size, handed back by finish() for the scene's maker to leave out; its lines are logged once.
// A picture without a sound header is refused at once, as outside the scope. A texture drawn
// (so uploaded) before the end is handed back all the same.
TEST_F(TextureCachePrefetchTest, DeferredBrokenPictureIsReportedOnce) {
    for (const auto& [workers, usedEarly] :
         {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(testing::Message() << "workers " << workers << ", used early " << usedEarly);
        TextureCache::getInstance().removeAllTextures();
        DecodedImageCache::getInstance().setMaxBytes(workers ? DecodedImageCache::kDefaultMaxBytes : 0);
        testsupport::LogCapture log;
        eng::RefPtr<Texture2D> broken;
        std::vector<eng::RefPtr<Texture2D>> failed;
        {
            DecodedImageCache::Scope prefetch(testsupport::fixturePath("prefetch"));
            TextureCache::DeferredUploads uploads;
            broken = TextureCache::getInstance().addImage(fixture("truncated.png"));
            ASSERT_NE(broken, nullptr);
            EXPECT_TRUE(broken->isDeferred());
            EXPECT_EQ(TextureCache::getInstance().addImage(fixture("notes.txt")), nullptr);
            EXPECT_NE(TextureCache::getInstance().addImage(fixture("rgb8.png")), nullptr);
            if (usedEarly) {
                EXPECT_NE(broken->getName(), 0u);
            }
            failed = uploads.finish();
        }
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed.front(), broken);
        EXPECT_FALSE(broken->isDeferred());
        EXPECT_NE(broken->getName(), 0u);
        const std::vector<uint8_t> pixels = readBack(*broken);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0; }));
        EXPECT_EQ(log.count("cannot decode picture " + fixture("truncated.png")), 1u);
        EXPECT_EQ(log.count("PNG decoding failed"), 1u);
        EXPECT_EQ(log.count("cannot decode picture " + fixture("notes.txt")), 1u);
        eng::Renderer::getInstance().backend().forgetState();
    }
    DecodedImageCache::getInstance().setMaxBytes(DecodedImageCache::kDefaultMaxBytes);
}

// A picture a worker is still decoding when the deferred uploads finish goes up band by band
// as the worker decodes it: the same texture as a cold load. When that decode fails after most
// rows went up, the texture ends transparent and is handed back, and the failure is logged
// once, as for any broken picture.
TEST_F(TextureCachePrefetchTest, APictureStillDecodingAtTheEndGoesUpAsItDecodes) {
    struct Case {
        const char* name;
        bool damaged;
    };
    for (const Case c : {Case{"sound", false}, Case{"damaged late", true}}) {
        SCOPED_TRACE(c.name);
        const std::string path = largePicture(std::string(c.name) + ".png", c.damaged);
        ASSERT_FALSE(path.empty());
        TextureCache::getInstance().removeAllTextures();
        std::vector<uint8_t> expected;
        if (!c.damaged) {
            const std::vector<Loaded> cold = loadAll({path});
            ASSERT_EQ(cold.size(), 1u);
            expected = cold.front().pixels;
            TextureCache::getInstance().removeAllTextures();
        }
        testsupport::LogCapture log;
        eng::RefPtr<Texture2D> texture;
        std::vector<eng::RefPtr<Texture2D>> failed;
        {
            TextureCache::DeferredUploads uploads;
            DecodedImageCache::getInstance().prefetch({path});
            texture = TextureCache::getInstance().addImage(path);
            ASSERT_NE(texture, nullptr);
            EXPECT_TRUE(texture->isDeferred());
            waitForDecodeStart(path);
            failed = uploads.finish();
        }
        EXPECT_FALSE(texture->isDeferred());
        const std::vector<uint8_t> pixels = readBack(*texture);
        if (c.damaged) {
            ASSERT_EQ(failed.size(), 1u);
            EXPECT_EQ(failed.front(), texture);
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0; }));
            EXPECT_EQ(log.count("cannot decode picture " + path), 1u);
            EXPECT_EQ(log.count("PNG decoding failed"), 1u);
        } else {
            EXPECT_TRUE(failed.empty());
            EXPECT_EQ(pixels, expected);
            EXPECT_TRUE(log.lines().empty());
        }
        eng::Renderer::getInstance().backend().forgetState();
    }
}

}  // namespace
