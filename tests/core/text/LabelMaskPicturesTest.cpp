// The packaged pictures a text decoration's label is said to load are the ones its making
// loads, style by style, so a build can decode them ahead and none of that work is wasted;
// a mask the resource directory holds itself is the theme's file and is not named.
#include "core/text/CFontChange.h"
#include "core/text/CLabelBase.h"
#include "core/text/CLabelFactory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/core/text/LabelFixture.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using texttest::LabelFixture;

class LabelMaskPicturesTest : public LabelFixture {
  protected:
    void TearDown() override {
        eng::TextureCache::getInstance().setLoadObserver(nullptr);
        eng::TextureCache::getInstance().removeAllTextures();
        // The factory keeps the last resource path and searches it for every later label.
        CLabelFactory::shareLabelFactory()->setResourcePath("");
        LabelFixture::TearDown();
    }

    // The full paths of the picture files making the label loads, from cold textures.
    static std::vector<std::string> loadsOf(const std::string& resourcePath, const std::string& style) {
        eng::TextureCache& textures = eng::TextureCache::getInstance();
        textures.removeAllTextures();
        std::vector<std::string> loaded;
        textures.setLoadObserver([&loaded](const std::string& path) { loaded.push_back(path); });
        {
            eng::AutoreleasePool pool;
            CLabelBase* label = CFontChange::createDecorationLabel(resourcePath, style, "Ab", "Arial", 40);
            EXPECT_NE(label, nullptr) << style;
        }
        textures.setLoadObserver(nullptr);
        eng::FileUtils::getInstance().setSearchPaths({});
        return loaded;
    }

    static bool inAssets(const std::string& path) {
        return path.rfind(eng::FileUtils::getInstance().getAssetRoot() + "/", 0) == 0;
    }
};

TEST_F(LabelMaskPicturesTest, NamesWhatEachStyleLoads) {
    // Every style name a theme may give, a description path, and names of no style.
    const char* styles[] = {
        "colorChange",
        "leftColorFlowChange",
        "rightColorFlowChange",
        "positionChange",
        "fadeChange",
        "rotateChange",
        "scaleChange",
        "colorLeftFlow",
        "colorRightFlow",
        "doubleSideFlow",
        "opacityMask",
        "colorMask",
        "pinkTransform",
        "rainbowRotation",
        "decoration/text/scaleChange.xml",
        "",
        "noSuchStyle",
    };
    const std::string resourcePath = testsupport::fixturePath("labels");
    std::size_t withPictures = 0;
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        const std::vector<std::string> loaded = loadsOf(resourcePath, style);
        std::vector<std::string> packaged;
        std::copy_if(loaded.begin(), loaded.end(), std::back_inserter(packaged), inAssets);
        const std::vector<std::string> named = CFontChange::decorationLabelPictures(resourcePath, style);
        EXPECT_EQ(named, packaged);
        for (const std::string& path : named) EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(path));
        if (!named.empty()) ++withPictures;
    }
    // The ten mask styles, and the scale style through the label it holds (twice: by name and
    // by description path).
    EXPECT_EQ(withPictures, 12u);
}

TEST_F(LabelMaskPicturesTest, MaskOfTheResourceDirectoryIsNotNamed) {
    const std::string resourcePath = testsupport::fixturePath("scene/text-masks");
    const std::string own = eng::FileUtils::normalizePath(resourcePath + "/lwp/colormask.png");
    EXPECT_EQ(loadsOf(resourcePath, "colorMask"), std::vector<std::string>{own});
    EXPECT_TRUE(CFontChange::decorationLabelPictures(resourcePath, "colorMask").empty());
    // A mask the directory does not hold still comes from the assets.
    const std::vector<std::string> named = CFontChange::decorationLabelPictures(resourcePath, "colorChange");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_TRUE(inAssets(named.front()));
    EXPECT_EQ(loadsOf(resourcePath, "colorChange"), named);
}

}  // namespace
