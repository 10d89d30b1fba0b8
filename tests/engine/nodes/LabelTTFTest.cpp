/*
 * Checks how a text label turns its string, font and box into a texture, and when it does so
 * again. The render count tells a redraw from a setter that changed nothing, and the texture's GL
 * name tells a reused texture from a new one. Pixels read back from a headless view show the
 * blending and the recovery after a lost context. Creating a label already draws its picture, so
 * the fonts and the GL context have to be in place before a test body starts.
 */
#include "engine/nodes/LabelTTF.h"

#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::LabelTTF;
using eng::TextHAlignment;
using eng::TextVAlignment;

struct LabelTTFTest : testing::Test {
    eng::AutoreleasePool pool;
    void SetUp() override {
        // A fatal failure here makes the test framework skip the body, so no label is drawn
        // without its fonts or a context.
        ASSERT_TRUE(testsupport::requiredFontsPresent());
        ASSERT_NE(testsupport::ensureHeadlessGL(64, 64), nullptr) << "headless EGL is not available";
    }
};

TEST_F(LabelTTFTest, RedrawsOnlyWhenWhatItShowsChanges) {
    eng::RefPtr<LabelTTF> label = LabelTTF::create("12:45", "Arial", 24);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getRenderCount(), 1u);
    // The GL name is remembered so that the change to "12:46" can be shown to update this texture
    // instead of replacing it.
    const unsigned name = label->getTexture()->getName();

    // Setting what is already shown costs nothing.
    label->setString("12:45");
    label->setFontName("Arial");
    label->setFontSize(24);
    label->setDimensions(eng::Size{});
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setVerticalAlignment(TextVAlignment::Top);
    EXPECT_EQ(label->getRenderCount(), 1u);

    // A picture of the same size is redrawn into the same texture (the clock's case).
    label->setString("12:46");
    EXPECT_EQ(label->getRenderCount(), 2u);
    EXPECT_EQ(label->getTexture()->getName(), name);

    // The changes pile up on one label, and each must cause exactly one redraw, taking the count
    // from 2 to 8. The 300 × 80 box comes before the alignments so that they have spare room to
    // act in, and it is still the content size at the end.
    const std::vector<std::function<void(LabelTTF&)>> changes = {
        [](LabelTTF& l) { l.setString("a longer text"); },
        [](LabelTTF& l) { l.setFontName("Liberation Serif"); },
        [](LabelTTF& l) { l.setFontSize(30); },
        [](LabelTTF& l) {
            l.setDimensions(eng::Size{300, 80});
        },
        [](LabelTTF& l) { l.setHorizontalAlignment(TextHAlignment::Right); },
        [](LabelTTF& l) { l.setVerticalAlignment(TextVAlignment::Bottom); },
    };
    unsigned int expected = label->getRenderCount();
    for (const auto& change : changes) {
        change(*label);
        EXPECT_EQ(label->getRenderCount(), ++expected);
    }
    EXPECT_EQ(label->getContentSize(), (eng::Size{300, 80}));
}

TEST_F(LabelTTFTest, TextureIsPremultipliedWhiteAndComesBackAfterContextLoss) {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = testsupport::ensureHeadlessGL(64, 32);
    director->reset();
    director->setOpenGLView(view);
    eng::Scene* scene = eng::Scene::create();
    LabelTTF* label = LabelTTF::create("Aj", "Arial", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(label->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());
    label->setPosition(eng::Vec2{32, 16});
    label->setOpacity(128);
    scene->addChild(label);
    director->runWithScene(scene);
    director->stepFrame(0);
    std::vector<uint8_t> before;
    ASSERT_TRUE(view->readPixels(before));
    // Half opacity of premultiplied white over black: grey, never brighter than 128.
    int inked = 0;
    for (std::size_t i = 0; i < before.size(); i += 4) {
        // White at opacity 128 gives about 128 in each channel, and 129 allows for rounding.
        // Multiplying by alpha a second time would darken the glyphs, so the count of pixels above
        // 120 guards against that as well as against a blank picture.
        EXPECT_LE(before[i], 129);
        EXPECT_EQ(before[i], before[i + 2]);
        if (before[i] > 120) ++inked;
    }
    EXPECT_GT(inked, 20);

    ASSERT_TRUE(view->recreateContext());
    // The new context has none of the old GL objects. The renderer first drops its old objects and
    // remembered state, then shaders and textures are made again and the default GL values set,
    // all before the next frame draws with them.
    eng::Renderer::getInstance().invalidateGLObjects();
    eng::Renderer::getInstance().backend().forgetState();
    eng::ShaderCache::getInstance().reloadDefaultShaders();
    eng::TextureCache::getInstance().reloadAllTextures();
    director->setGLDefaultValues();
    // A step of zero time leaves the scene as it was, which is why the two pictures can be
    // compared byte for byte.
    director->stepFrame(0);
    std::vector<uint8_t> after;
    ASSERT_TRUE(view->readPixels(after));
    EXPECT_TRUE(after == before) << "the label's picture did not come back after the context loss";
    director->reset();
    director->setOpenGLView(nullptr);
}

TEST_F(LabelTTFTest, BadSizesFailAndMissingFontFilesFallBack) {
    testsupport::LogCapture log;
    // Zero and negative sizes yield null at creation, whereas a missing font file still yields a
    // label with a picture.
    EXPECT_EQ(LabelTTF::create("x", "Arial", 0), nullptr);
    EXPECT_EQ(LabelTTF::create("x", "Arial", -1), nullptr);
    // The warning comes once per name: a fresh name each run keeps repeated runs honest.
    static int run = 0;
    const std::string missing = "fonts/not-there-" + std::to_string(++run) + ".ttf";
    LabelTTF* fallback = LabelTTF::create("x", missing, 20);
    ASSERT_NE(fallback, nullptr);
    EXPECT_GT(fallback->getContentSize().width, 0);
    EXPECT_TRUE(log.contains(missing));

    // An empty label has no picture and no size, until it gets text.
    LabelTTF* empty = LabelTTF::create("", "Arial", 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), eng::Size{});
    empty->setString("now");
    ASSERT_NE(empty->getTexture(), nullptr);
    EXPECT_GT(empty->getContentSize().width, 0);
    // A size that cannot be drawn leaves the label blank rather than showing stale text.
    empty->setFontSize(0);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), eng::Size{});
}

}  // namespace
