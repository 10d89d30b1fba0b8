// A build has the packaged pictures its labels and unlock controls load decoded ahead: each
// one it loads was queued for the decode workers before it was asked for, and nothing else
// was (a theme without labels queues none, nor a picture the texture cache already holds).
#include "core/host/HostCaches.h"
#include "core/scene/COrinSence.h"
#include "core/text/CLabelFactory.h"
#include "core/unlock/CUnlockPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class PackagedPicturesTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        HostCaches::purgeTextures();
        cache().clear();
    }
    void TearDown() override {
        eng::TextureCache::getInstance().setLoadObserver(nullptr);
        cache().waitIdle();
        cache().clear();
        // The factory keeps the last resource path and searches it for every later label.
        CLabelFactory::shareLabelFactory()->setResourcePath("");
        SceneFixture::TearDown();
        HostCaches::purgeTextures();
    }

    static eng::DecodedImageCache& cache() { return eng::DecodedImageCache::getInstance(); }

    static bool inAssets(const std::string& path) {
        return path.rfind(eng::FileUtils::getInstance().getAssetRoot() + "/", 0) == 0;
    }

    // Records each packaged picture the texture cache loads from now on, and whether the
    // workers had it: once they are idle, what was queued for them is there to take.
    void observePackagedLoads() {
        eng::TextureCache::getInstance().setLoadObserver([this](const std::string& path) {
            if (!inAssets(path)) return;
            cache().waitIdle();
            eng::Image image;
            packagedLoads_.emplace_back(path, cache().take(path, image));
        });
    }

    // Every packaged load had been queued; their paths.
    std::vector<std::string> queuedPackagedLoads() const {
        std::vector<std::string> paths;
        for (const auto& [path, queued] : packagedLoads_) {
            EXPECT_TRUE(queued) << path << " was not decoded ahead";
            paths.push_back(path);
        }
        return paths;
    }

    static std::string root(const std::string& theme) { return testsupport::fixturePath(theme); }

    std::vector<std::pair<std::string, bool>> packagedLoads_;
};

TEST_F(PackagedPicturesTest, LabelMasksAreDecodedAheadAndNothingElse) {
    observePackagedLoads();
    // The builder alone, without the build's prefetch of the theme root: only what it queues
    // itself is with the workers.
    bool loaded = false;
    eng::RefPtr<COrinSence> layer = general("text-masks", &loaded);
    ASSERT_TRUE(loaded);
    const std::string assets = eng::FileUtils::getInstance().getAssetRoot();
    // colorChange and scaleChange share a mask; the theme's own colormask stands in for the
    // packaged one; fadeChange and the unknown style have none.
    EXPECT_EQ(queuedPackagedLoads(), (std::vector<std::string>{assets + "/lwp/colorchange.png",
                                                               assets + "/lwp/rainbowrotation.png"}));
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), 0u);

    // Built again while the first build's textures are cached: nothing to decode.
    packagedLoads_.clear();
    eng::RefPtr<COrinSence> again = general("text-masks", &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(packagedLoads_.empty());
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), 0u);
}

TEST_F(PackagedPicturesTest, ThemeWithoutLabelsQueuesNoPackagedPicture) {
    bool loaded = false;
    eng::RefPtr<COrinSence> layer = general("bg-single", &loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(layer->getBackgrounds()->count(), 1u);
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), 0u);
}

TEST_F(PackagedPicturesTest, UnlockPicturesAreDecodedAheadAndAreWhatTheLockScreenLoads) {
    struct Case {
        int sceneType, lockType;
        std::size_t pictures;
    } cases[] = {
        {COrinSence::kSceneTypeLockScreen, 0, 3}, {COrinSence::kSceneTypeLockScreen, 1, 0},
        {COrinSence::kSceneTypeLockScreen, 2, 0}, {COrinSence::kSceneTypeLockScreen, 3, 0},
        {COrinSence::kSceneTypeLockScreen, 7, 0}, {COrinSence::kSceneTypeWallpaper, 0, 0},
    };
    const std::string theme = root("unlock/theme");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sceneType) + "/" + std::to_string(c.lockType));
        HostCaches::purgeTextures();
        packagedLoads_.clear();
        observePackagedLoads();
        {
            eng::AutoreleasePool pool;
            ASSERT_NE(COrinSence::buildThemeLayer(theme + "/lwp.xml", theme, c.sceneType, c.lockType),
                      nullptr);
        }
        eng::TextureCache::getInstance().setLoadObserver(nullptr);
        const std::vector<std::string> loads = queuedPackagedLoads();
        EXPECT_EQ(loads.size(), c.pictures);
        // The list is what the build loaded, no more: the rest would be decoded for nothing.
        std::vector<std::string> listed;
        if (c.sceneType == COrinSence::kSceneTypeLockScreen)
            for (const char* name : CUnlockPictures::ofLockType(c.lockType))
                listed.push_back(eng::FileUtils::getInstance().fullPathForFilename(name));
        EXPECT_EQ(listed, loads);
        eng::Director::getInstance()->reset();
    }
}

}  // namespace
