// Surfaces are lost again and again on a phone (screen off, app switch). A theme with sprites,
// frame animation, composite sprites, particle files with embedded pictures, an effect
// directory and the ripple touch effect loses its surface ten times while it runs; after
// every renderer init it draws the frame it drew before, and no texture is lost or gained.
#include "core/host/RendererHost.h"
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ImageCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLosses = 10;

std::vector<uint8_t> still(eng::GLView* view) {
    // dt 0: nothing moves, so frames before and after a loss are comparable.
    eng::Director::getInstance()->stepFrame(0);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(view->readPixels(rgba));
    return rgba;
}

TEST(SurfaceLossThemeTest, RepeatedLossesDrawTheSameThemeFrame) {
    for (const char* theme : {"scene/default", "effects/night-sky"}) {
        SCOPED_TRACE(theme);
        RendererHost::init(nullptr, 1080, 1920);
        eng::Director* director = eng::Director::getInstance();
        eng::GLView* view = director->getOpenGLView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->makeCurrent());
        const int width = static_cast<int>(view->getFrameSize().width);
        const int height = static_cast<int>(view->getFrameSize().height);

        const std::string root = testsupport::fixturePath(theme);
        eng::Scene* scene = eng::Scene::create();
        COrinSence* layer =
            COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        director->replaceScene(scene);
        director->startAnimation();
        for (int k = 0; k < 10; ++k) director->stepFrame(1.0f / 30);
        const std::vector<uint8_t> before = still(view);
        // The theme drew something: not one colour over the whole frame.
        std::size_t unlikeCorner = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                unlikeCorner += !testsupport::near(testsupport::pixelAt(before, width, x, y),
                                                   testsupport::pixelAt(before, width, 0, 0));
        ASSERT_GT(unlikeCorner, static_cast<std::size_t>(width) * height / 100);
        const std::size_t textures = eng::Texture2D::liveTextures().size();

        for (int loss = 0; loss < kLosses; ++loss) {
            ASSERT_TRUE(view->recreateContext()) << "loss " << loss;
            RendererHost::init(nullptr, 1080, 1920);
            const std::vector<uint8_t> after = still(view);
            ASSERT_EQ(after.size(), before.size());
            std::size_t beyond = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    beyond += !testsupport::near(testsupport::pixelAt(before, width, x, y),
                                                 testsupport::pixelAt(after, width, x, y));
            EXPECT_LE(beyond, static_cast<std::size_t>(width) * height * testsupport::kMaxFractionBeyond)
                << "loss " << loss;
            EXPECT_EQ(eng::Texture2D::liveTextures().size(), textures) << "loss " << loss;
        }
        director->reset();
        COrinSence::setInstanceLayer(nullptr);
    }
}

}  // namespace
