#include "engine/base/AutoreleasePool.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

namespace {

using eng::DecodedImageCache;
using eng::Texture2D;
using eng::TextureCache;

// What a texture holds on the GL side, read back through a frame buffer.
std::vector<uint8_t> readBack(const Texture2D& texture) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(), 0);
    std::vector<uint8_t> pixels(std::size_t(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
    glReadPixels(0, 0, texture.getPixelsWide(), texture.getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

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
        eng::GLStateCache::getInstance().invalidate();
        return loaded;
    }
};

TEST_F(TextureCachePrefetchTest, PrefetchedTexturesEqualColdOnes) {
    const std::vector<std::string> paths = {fixture("rgb8.png"), fixture("palette8_trns.png"),
                                            fixture("sub/gray_alpha8.png"), fixture("sub/halves16x8.jpg")};
    const std::vector<Loaded> cold = loadAll(paths);
    TextureCache::getInstance().removeAllTextures();

    const auto before = DecodedImageCache::getInstance().stats();
    {
        DecodedImageCache::Scope prefetch(testsupport::fixturePath("prefetch"));
        DecodedImageCache::getInstance().waitIdle();
        const std::vector<Loaded> warm = loadAll(paths);
        ASSERT_EQ(warm.size(), cold.size());
        for (std::size_t i = 0; i < cold.size(); ++i) {
            SCOPED_TRACE(paths[i]);
            EXPECT_GT(cold[i].wide, 0);
            EXPECT_EQ(warm[i].wide, cold[i].wide);
            EXPECT_EQ(warm[i].high, cold[i].high);
            EXPECT_EQ(warm[i].premultiplied, cold[i].premultiplied);
            EXPECT_EQ(warm[i].source, cold[i].source);
            EXPECT_EQ(warm[i].pixels, cold[i].pixels);
        }
    }
    EXPECT_EQ(DecodedImageCache::getInstance().stats().taken - before.taken, paths.size());
    // The scope's end forgot what the build did not take (the broken picture).
    EXPECT_EQ(DecodedImageCache::getInstance().readyCount(), 0u);
    EXPECT_EQ(DecodedImageCache::getInstance().heldBytes(), 0u);
}

TEST_F(TextureCachePrefetchTest, BrokenPictureLogsItsLinesOnce) {
    struct Case {
        bool waitForWorkers;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.waitForWorkers);
        TextureCache::getInstance().removeAllTextures();
        testsupport::LogCapture log;
        DecodedImageCache::Scope prefetch(testsupport::fixturePath("prefetch"));
        if (c.waitForWorkers) DecodedImageCache::getInstance().waitIdle();
        EXPECT_EQ(TextureCache::getInstance().addImage(fixture("truncated.png")), nullptr);
        EXPECT_EQ(log.count("cannot decode picture " + fixture("truncated.png")), 1u);
        EXPECT_EQ(log.count("PNG decoding failed"), 1u);
        EXPECT_NE(TextureCache::getInstance().addImage(fixture("rgb8.png")), nullptr);
        EXPECT_EQ(log.lines().size(), 2u);
    }
}

}  // namespace
