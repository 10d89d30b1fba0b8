// A theme built from pictures decoded ahead on worker threads is the same scene as one built
// decoding every picture where it is asked for: the same textures from the same files, the
// same frames pixel for pixel.
#include "core/host/HostCaches.h"
#include "core/scene/COrinSence.h"
#include "core/scene/QMBackgroundSprite.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 270, kHeight = 480;
constexpr float kFrameTime = 1.0f / 30;
constexpr int kFrames = 10;

using TextureInfo = std::tuple<std::string, int, int, bool>;

struct Build {
    std::vector<TextureInfo> textures;
    std::vector<std::vector<uint8_t>> frames;
};

class ThemeBuildPrefetchTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override { useScreen(kWidth, kHeight); }
    void TearDown() override {
        eng::DecodedImageCache& cache = eng::DecodedImageCache::getInstance();
        cache.waitIdle();
        cache.clear();
        cache.setMaxBytes(eng::DecodedImageCache::kDefaultMaxBytes);
        SceneFixture::TearDown();
    }

    // Cold caches, and pictures decoded ahead on the workers or each where it is asked for.
    static void decodeOnWorkers(bool workers) {
        eng::DecodedImageCache::getInstance().setMaxBytes(workers ? eng::DecodedImageCache::kDefaultMaxBytes
                                                                  : 0);
        HostCaches::purgeTextures();
    }

    // Builds the fixture theme from cold caches and draws a few frames.
    Build build(const std::string& root) {
        HostCaches::purgeDirectorCache();
        HostCaches::purgeTextures();
        Build result;
        eng::AutoreleasePool pool;
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        const std::vector<eng::Texture2D*> earlier = eng::Texture2D::liveTextures();
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
        EXPECT_NE(layer, nullptr);
        if (!layer) return result;
        for (const eng::Texture2D* texture : eng::Texture2D::liveTextures())
            if (!texture->getSourceFile().empty() &&
                std::find(earlier.begin(), earlier.end(), texture) == earlier.end())
                result.textures.emplace_back(texture->getSourceFile(), texture->getPixelsWide(),
                                             texture->getPixelsHigh(), texture->hasPremultipliedAlpha());
        std::sort(result.textures.begin(), result.textures.end());
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        for (int frame = 0; frame < kFrames; ++frame) {
            director->stepFrame(frame == 0 ? 0.0f : kFrameTime);
            eng::Renderer::getInstance().flush();
            std::vector<uint8_t> rgba;
            EXPECT_TRUE(view_->readPixels(rgba));
            result.frames.push_back(std::move(rgba));
        }
        director->reset();
        return result;
    }
};

TEST_F(ThemeBuildPrefetchTest, PrefetchedBuildEqualsColdBuild) {
    const std::string root = testsupport::fixturePath("scene/default");
    eng::DecodedImageCache& cache = eng::DecodedImageCache::getInstance();

    cache.setMaxBytes(0);
    const Build cold = build(root);
    ASSERT_FALSE(cold.textures.empty());
    ASSERT_FALSE(cold.frames.empty());
    // The frames show the theme, not an empty screen.
    const std::vector<uint8_t>& first = cold.frames.front();
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), std::ptrdiff_t(first.size()));
    EXPECT_NE(testsupport::pixelAt(first, kWidth, kWidth / 2, 2),
              testsupport::pixelAt(first, kWidth, kWidth / 2, kHeight - 3));

    // Every picture decoded before the build asks, so the build takes each from the workers.
    cache.setMaxBytes(eng::DecodedImageCache::kDefaultMaxBytes);
    cache.prefetchDirectory(root);
    cache.waitIdle();
    const auto before = cache.stats();
    const Build prefetched = build(root);
    const auto after = cache.stats();

    // The theme's own pictures; built-in ones from the packaged assets are not prefetched.
    const std::string prefix = eng::FileUtils::normalizePath(root) + "/";
    const auto inTheme = std::count_if(cold.textures.begin(), cold.textures.end(), [&](const TextureInfo& t) {
        return std::get<0>(t).rfind(prefix, 0) == 0;
    });
    EXPECT_GT(inTheme, 0);
    EXPECT_EQ(after.taken - before.taken, std::size_t(inTheme));
    EXPECT_EQ(prefetched.textures, cold.textures);
    ASSERT_EQ(prefetched.frames.size(), cold.frames.size());
    for (std::size_t i = 0; i < cold.frames.size(); ++i)
        EXPECT_TRUE(prefetched.frames[i] == cold.frames[i]) << "frame " << i;
    // What the build did not take is gone with its end.
    EXPECT_EQ(cache.readyCount(), 0u);
}

// Pictures whose headers are sound but whose data is not are known only after the nodes were
// made with them: the build still leaves their sprites out, as when a picture is decoded where
// it is asked for, whether a worker or the render thread finds the fault.
TEST_F(ThemeBuildPrefetchTest, SpritesWithBrokenPicturesAreLeftOut) {
    const std::string root = testsupport::fixturePath("scene/broken-pictures");
    for (const bool workers : {false, true}) {
        SCOPED_TRACE(workers);
        decodeOnWorkers(workers);
        eng::AutoreleasePool pool;
        testsupport::LogCapture log;
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->ownDecorationObjects()->objectForKey("good"), nullptr);
        EXPECT_EQ(layer->ownDecorationObjects()->objectForKey("bad"), nullptr);
        EXPECT_EQ(layer->getBackgrounds()->count(), 0u);
        EXPECT_EQ(layer->getDecorations()->count(), 1u);
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        EXPECT_EQ(log.count("PNG decoding failed"), 2u);
        // Without workers every picture is decoded after the nodes are made.
        if (!workers) {
            EXPECT_EQ(log.count("its sprite is left out"), 2u);
        }
        for (const char* picture : {"/bg.png", "/bad/bad.png"})
            EXPECT_EQ(log.count("cannot decode picture " + eng::FileUtils::normalizePath(root) + picture),
                      1u);
    }
}

// Pictures damaged in their last data chunk are known to be bad only at the end of the build:
// each is then left out as the Parts decide for a picture that cannot be loaded. The cycling
// background cycles through the others (its turn no longer shows the picture under it), the
// effect with such a particle picture is not built, the sprite with one is left out.
TEST_F(ThemeBuildPrefetchTest, DamagedPicturesAreLeftOutAsMissingOnes) {
    const std::string root = testsupport::fixturePath("scene/damaged-pictures");
    const std::string prefix = eng::FileUtils::normalizePath(root) + "/";
    const testsupport::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (const bool workers : {false, true}) {
        SCOPED_TRACE(workers);
        decodeOnWorkers(workers);
        eng::AutoreleasePool pool;
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        testsupport::LogCapture log;
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
        ASSERT_NE(layer, nullptr);

        ASSERT_EQ(layer->getBackgrounds()->count(), 1u);
        auto* sequence = dynamic_cast<QMBackgroundSprite*>(layer->getBackgrounds()->objectAtIndex(0));
        ASSERT_NE(sequence, nullptr);
        ASSERT_EQ(sequence->getFrameCount(), 2);
        std::vector<std::string> pictures;
        for (const auto& frame : *sequence->getFrames())
            pictures.push_back(static_cast<eng::Sprite*>(frame.get())->getTexture()->getSourceFile());
        EXPECT_EQ(pictures, (std::vector<std::string>{prefix + "red.png", prefix + "blue.png"}));
        EXPECT_EQ(log.count("damaged.png does not decode; it is left out of the picture sequence"), 1u);

        ASSERT_EQ(layer->getEffects()->count(), 1u);
        auto* glow = dynamic_cast<eng::ParticleSystemQuad*>(layer->getEffects()->objectAtIndex(0));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getTexture()->getSourceFile(), prefix + "glow/dot.png");
        EXPECT_EQ(
            log.count("spark/eff.xml: particle picture 'dot.png' does not decode; the effect is left out"),
            1u);

        EXPECT_NE(layer->ownDecorationObjects()->objectForKey("good"), nullptr);
        EXPECT_EQ(layer->ownDecorationObjects()->objectForKey("bad"), nullptr);
        EXPECT_EQ(log.count("bad.png does not decode; its sprite is left out"), 1u);
        // The background, the one effect and the good sprite.
        EXPECT_EQ(layer->getChildrenCount(), 3u);

        // The pictures take turns every 0.5 s: red, blue, red; a corner shows the background.
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        std::vector<testsupport::Rgba> turns;
        for (int frame = 0; frame <= 32; ++frame) {
            director->stepFrame(frame == 0 ? 0.0f : kFrameTime);
            if (frame % 16 != 0) continue;
            eng::Renderer::getInstance().flush();
            std::vector<uint8_t> rgba;
            ASSERT_TRUE(view_->readPixels(rgba));
            turns.push_back(testsupport::pixelAt(rgba, kWidth, 4, 4));
        }
        EXPECT_EQ(turns, (std::vector<testsupport::Rgba>{red, blue, red}));
        director->reset();
    }
}

}  // namespace
