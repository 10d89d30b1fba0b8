// The shipped text showcase builds one started label per style, in the table's order (a smoke
// test only: the render tests use their own labels).
#include "core/scene/COrinSence.h"
#include "core/text/CEffectAdapter.h"
#include "core/text/CLabelBase.h"
#include "core/text/CQuelmTextMgr.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextShowcase : public testsupport::SceneFixture {
  protected:
    void SetUp() override { useScreen(540, 960); }
    void TearDown() override {
        // The registry is shared by the whole process and holds a reference to its labels, so it
        // is emptied before the base class tears down. Any non-empty tag clears all entries. This
        // also runs after a skipped test, when there may be nothing to remove.
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag("myText");
        testsupport::SceneFixture::TearDown();
    }
};

TEST_F(TextShowcase, EveryStyleOnceAndTheLastIsMyText) {
    // An empty path means the picture was not found, in which case the test is skipped and not
    // failed.
    if (eng::FileUtils::getInstance().fullPathForFilename("lwp/colorchange.png").empty())
        GTEST_SKIP() << "the packaged pictures were not drawn";
    const std::string root = std::string(THEMECORE_SOURCE_DIR) + "/themes/text-showcase";
    COrinSence* layer =
        COrinSence::buildThemeLayer(root + "/lwp.xml", root, COrinSence::kSceneTypeWallpaper, 0);
    ASSERT_NE(layer, nullptr);
    eng::Array* labels = layer->getDecorations();
    ASSERT_EQ(labels->count(), CEffectAdapter::kEffectCount);
    for (std::size_t i = 0; i < labels->count(); ++i) {
        auto* label = dynamic_cast<CLabelBase*>(labels->objectAtIndex(i));
        ASSERT_NE(label, nullptr) << i;
        // Position in the list and label type must agree, which ties the showcase file to the
        // order of the style table.
        EXPECT_EQ(label->getLabelType(), static_cast<int>(i));
        EXPECT_GT(label->getTextWidth(), 0);
    }
    EXPECT_EQ(CQuelmTextMgr::getInstance()->getQuelmTextByTag("myText"), labels->lastObject());
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    // 30 steps of 1/30 s run the animations for about one second; nothing is compared, the frames
    // only have to complete.
    for (int frame = 0; frame < 30; ++frame) director->stepFrame(1 / 30.0f);
    director->reset();
}

}  // namespace
