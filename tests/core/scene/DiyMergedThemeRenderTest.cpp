// A theme whose root file names nothing shows what its DIY sub-themes bring: the background
// sub-theme's picture fills the screen and the decoration sub-theme's sprite sits on it, both
// loaded from the sub-themes' own resource directories.
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The fixture's pictures (tests/fixtures/scene/diy-merged/make_pictures.py).
const testsupport::Rgba kSky{40, 90, 200, 255};
const testsupport::Rgba kBadge{250, 200, 30, 255};

class DiyMergedThemeRenderTest : public testsupport::SceneFixture {};

TEST_F(DiyMergedThemeRenderTest, SubThemePicturesShow) {
    const std::string root = testsupport::fixturePath("scene/diy-merged");
    COrinSence* layer =
        COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getBackgrounds()->count(), 1u);
    ASSERT_EQ(layer->getDecorations()->count(), 1u);
    auto* badge = static_cast<eng::Node*>(layer->getDecorations()->objectAtIndex(0));

    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->stepFrame(0);
    director->stepFrame(1.0f / 30);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(view_->readPixels(rgba));
    const int width = static_cast<int>(view_->getFrameSize().width);
    const int height = static_cast<int>(view_->getFrameSize().height);

    // The badge's centre, from its own box in world space (rows counted from the top).
    const eng::Rect box = badge->getParent()->nodeToWorldTransform().apply(badge->boundingBox());
    ASSERT_GT(box.size.width, 0);
    const int badgeX = static_cast<int>(std::lround(box.getMidX()));
    const int badgeY = height - static_cast<int>(std::lround(box.getMidY()));
    EXPECT_TRUE(testsupport::near(testsupport::pixelAt(rgba, width, badgeX, badgeY), kBadge));

    // The sky covers the screen: corners and a point away from the badge.
    const int probes[][2] = {{2, 2}, {width - 3, height - 3}, {width / 2, height - 100}};
    for (const auto& probe : probes) {
        const testsupport::Rgba actual = testsupport::pixelAt(rgba, width, probe[0], probe[1]);
        EXPECT_TRUE(testsupport::near(actual, kSky))
            << probe[0] << "," << probe[1] << ": " << actual[0] << " " << actual[1] << " " << actual[2];
    }
}

}  // namespace
