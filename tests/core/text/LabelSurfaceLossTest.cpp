// A lost GL context takes every label's text image with it. A label draws its image again at
// its next visit (no copy is read back at every render), so the frame after the host's restore
// is the frame before; a text image someone still holds after its label is gone keeps a copy
// of its own and comes back from that.
#include "core/host/HostCaches.h"
#include "core/text/CLabelBase.h"
#include "core/text/CLabelFactory.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/core/text/LabelFixture.h"
#include "tests/support/ImageCompare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using texttest::LabelFixture;

class LabelSurfaceLoss : public LabelFixture {
  protected:
    CLabelBase* add(int type) {
        CLabelBase* label = CLabelFactory::shareLabelFactory()->createLabel(
            type, "Hello 你好", false, eng::TextHAlignment::Left, "Arial", 36);
        if (!label) return nullptr;
        label->setPosition(eng::Vec2{240, 100});
        scene->addChild(label);
        label->startAnimation();
        return label;
    }
    std::vector<uint8_t> still() {
        step(0);  // nothing moves: frames before and after the loss are comparable
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view->readPixels(rgba));
        return rgba;
    }
    void loseContext() {
        ASSERT_TRUE(view->recreateContext());
        HostCaches::reloadGLResources();
        director->setGLDefaultValues();
    }

    eng::Scene* scene = nullptr;
};

TEST_F(LabelSurfaceLoss, EveryStyleDrawsTheSameFrameAfterALoss) {
    const int types[] = {kLabelColorChange,    kLabelLeftColorFlowChange, kLabelRightColorFlowChange,
                         kLabelPositionChange, kLabelFadeChange,          kLabelRotateChange,
                         kLabelScaleChange,    kLabelColorLeftFlow,       kLabelColorRightFlow,
                         kLabelDoubleSideFlow, kLabelOpacityMask,         kLabelColorMask,
                         kLabelPinkTransform,  kLabelRainbowRotation,     kLabelPlainText};
    for (int type : types) {
        SCOPED_TRACE(type);
        scene = runScene();
        CLabelBase* label = add(type);
        ASSERT_NE(label, nullptr);
        // A few ticks, so the masks stand somewhere else than where they started.
        for (int k = 0; k < 12; ++k) step(0.1f);
        const std::vector<uint8_t> before = still();
        int lit = 0;
        for (std::size_t i = 0; i < before.size(); i += 4)
            lit += before[i] + before[i + 1] + before[i + 2] > 96;
        ASSERT_GT(lit, 50) << "the label drew nothing";
        const unsigned renders = label->getTextRenderCount();

        loseContext();
        const std::vector<uint8_t> after = still();
        ASSERT_EQ(after.size(), before.size());
        std::size_t beyond = 0;
        for (std::size_t i = 0; i < before.size(); i += 4) {
            const testsupport::Rgba a{before[i], before[i + 1], before[i + 2], before[i + 3]};
            const testsupport::Rgba b{after[i], after[i + 1], after[i + 2], after[i + 3]};
            beyond += !testsupport::near(a, b);
        }
        EXPECT_LE(beyond, before.size() / 4 * testsupport::kMaxFractionBeyond);
        // Styles with a text image draw it once more, at the visit; the others show the TTF label.
        if (label->getTextImage()) {
            EXPECT_EQ(label->getTextRenderCount(), renders + 1);
        }
        director->reset();
    }
}

TEST_F(LabelSurfaceLoss, ATextImageHeldAfterItsLabelIsGoneComesBackFromItsCopy) {
    scene = runScene();
    eng::RefPtr<eng::Texture2D> texture;
    std::vector<uint8_t> drawn;
    {
        eng::RefPtr<CLabelBase> label = add(kLabelColorChange);
        ASSERT_TRUE(label);
        step(0);
        ASSERT_NE(label->getTextImage(), nullptr);
        texture = label->getTextImage()->getTexture();
        ASSERT_TRUE(texttest::texturePixels(texture.get(), drawn));
        EXPECT_FALSE(texture->hasKeptPixels());  // no copy while the label can draw it again
        label->removeFromParent();
        pool.drain();
    }
    ASSERT_TRUE(texture->hasKeptPixels());
    EXPECT_EQ(texture->keptPixels(), drawn);

    loseContext();
    std::vector<uint8_t> restored;
    ASSERT_TRUE(texttest::texturePixels(texture.get(), restored));
    EXPECT_EQ(restored, drawn);
}

}  // namespace
