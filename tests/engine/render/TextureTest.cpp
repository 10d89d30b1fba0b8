/*
 * Exercises texture creation and the shared texture cache on a headless GL context. The fixture
 * empties the cache before and after each test and puts the search paths back, because both live
 * in singletons that outlast a test. The cache tests load a picture, then compare returned
 * pointers and entry counts to tell a shared texture from a second load.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using eng::Texture2D;
using eng::TextureCache;

class TextureTest : public testsupport::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        savedPaths_ = eng::FileUtils::getInstance().getSearchPaths();
        TextureCache::getInstance().removeAllTextures();
    }
    // The cache drops its references first, so the final drain can release the last ones still
    // waiting in the pool.
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setSearchPaths(savedPaths_);
        eng::AutoreleasePool::current().drain();
    }
    std::vector<std::string> savedPaths_;
};

TEST_F(TextureTest, SizesAndCoverageOfExactAndPaddedStorage) {
    struct Case {
        int wide, high;
        eng::Size content;
        float maxS, maxT;
    };
    const Case cases[] = {
        {3, 5, {3, 5}, 1, 1},            // NPOT, exact
        {8, 8, {5, 3}, 0.625f, 0.375f},  // picture padded into power-of-two storage
        {4, 2, {}, 1, 1},                // empty content means "all of it"
    };
    for (const Case& c : cases) {
        // Four bytes per RGBA8888 pixel; the cast makes the whole product a size_t.
        std::vector<uint8_t> pixels(std::size_t(c.wide) * c.high * 4, 200);
        Texture2D* texture = Texture2D::createWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888,
                                                       c.wide, c.high, c.content);
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture->getName(), 0u);
        EXPECT_EQ(texture->getPixelsWide(), c.wide);
        EXPECT_EQ(texture->getPixelsHigh(), c.high);
        EXPECT_FLOAT_EQ(texture->getMaxS(), c.maxS);
        EXPECT_FLOAT_EQ(texture->getMaxT(), c.maxT);
        EXPECT_EQ(texture->byteSize(), std::size_t(c.wide) * c.high * 4);
    }
    testsupport::LogCapture log;
    // A width of zero and one of 9000 must each give null instead of a texture.
    EXPECT_EQ(Texture2D::createWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 0, 4, {}), nullptr);
    EXPECT_EQ(Texture2D::createWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 9000, 4, {}), nullptr);
}

TEST_F(TextureTest, CacheKeysByFullPath) {
    TextureCache& cache = TextureCache::getInstance();
    const std::string directory = testsupport::fixturePath("images");
    const std::string full = directory + "/rgba8.png";
    eng::FileUtils::getInstance().setSearchPaths({directory});

    Texture2D* byName = cache.addImage("rgba8.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache.addImage(full), byName);
    // The "/./" must be normalised away, or this spelling would load a second texture and the
    // count below would be 2.
    EXPECT_EQ(cache.addImage(directory + "/./rgba8.png"), byName);
    EXPECT_EQ(cache.textureForKey(full), byName);
    EXPECT_EQ(cache.textureForKey("rgba8.png"), byName);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(byName->getSourceFile(), full);
    EXPECT_TRUE(byName->hasPremultipliedAlpha());
    EXPECT_EQ(byName->getContentSize(), eng::Size(4, 2));
    EXPECT_EQ(cache.totalBytes(), 4u * 2u * 4u);

    testsupport::LogCapture log;
    // Failed loads must leave no entry behind, so the count stays at 1.
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("huge_header.png"), nullptr);
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.textureCount(), 1u);
}

TEST_F(TextureTest, RemovingUnusedKeepsWhatOthersHold) {
    TextureCache& cache = TextureCache::getInstance();
    eng::FileUtils::getInstance().setSearchPaths({testsupport::fixturePath("images")});
    eng::RefPtr<Texture2D> held = cache.addImage("rgb8.png");
    ASSERT_TRUE(held);
    ASSERT_NE(cache.addImage("gray8.png"), nullptr);
    // References still pending in the pool would make gray8.png look used, so they have to go
    // before the unused textures are removed.
    eng::AutoreleasePool::current().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.textureForKey("rgb8.png"), held.get());
    EXPECT_EQ(cache.textureForKey("gray8.png"), nullptr);

    // A purge drops the cache's reference; the holder's texture stays valid.
    cache.purge();
    EXPECT_EQ(cache.textureCount(), 0u);
    // The one reference left belongs to held.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_NE(held->getName(), 0u);
    // The key is already gone after the purge, so this removal has to cope with an absent entry.
    cache.removeTextureForKey("rgb8.png");
}

TEST_F(TextureTest, MemoryPicturesKeepTheirPixelsForReloading) {
    TextureCache& cache = TextureCache::getInstance();
    // One red and one green pixel, 2 × 1 × 4 = 8 bytes.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    eng::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, sizeof pixels, 2, 1, false));
    Texture2D* texture = cache.addImage(image, "embedded:two");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->getSourceFile().empty());
    // With no source file to read again, the texture has to keep the very pixels of the image.
    EXPECT_EQ(texture->keptPixels(), image.pixels());
    EXPECT_EQ(cache.addImage(image, "embedded:two"), texture);
    EXPECT_EQ(cache.textureForKey("embedded:two"), texture);
    cache.removeTexture(texture);
    EXPECT_EQ(cache.textureForKey("embedded:two"), nullptr);
}

}  // namespace
