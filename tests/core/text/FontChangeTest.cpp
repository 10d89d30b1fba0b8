// The host's font-change command (task type 5) through the real task queue: it creates the
// "myText" label, updates it in place when the style stays, replaces it when the style changes,
// and tells the listener where the label is, as "%0.2f" fractions (x, then 1 − y).
#include "core/host/CTaskInfo.h"
#include "core/services/Layout.h"
#include "core/text/CColorChangeLabel.h"
#include "core/text/CFadeChangeLabel.h"
#include "core/text/CFontChange.h"
#include "core/text/CQuelmTextMgr.h"
#include "core/text/CRotateChangeLabel.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "tests/core/host/TaskQueueFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/RequiredFonts.h"

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// A running scene with one layer for the label to land in. The base supplies the task queue, the
// frame step and calls, which gathers in order what the listener was told.
class FontChange : public TaskQueueFixture {
  protected:
    void SetUp() override {
        TaskQueueFixture::SetUp();
        ASSERT_TRUE(testsupport::requiredFontsPresent());
        // The label tests' own headless view, so that one test program uses one GL context;
        // 1080 × 1920: sizes for 720 × 1280 are scaled by 1.5.
        eng::GLView* view = testsupport::ensureHeadlessGL(1080, 1920);
        ASSERT_NE(view, nullptr);
        eng::Director::getInstance()->setOpenGLView(view);
        // The registry is shared by the whole program: a label left by an earlier test would be
        // updated or replaced where a test expects a new one.
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag("myText");
        eng::Scene* scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer.get());
        eng::Director::getInstance()->runWithScene(scene);
        SceneBridge::setInstanceLayer(layer.get());
        frame();
    }
    void TearDown() override {
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag("myText");
        // The bridge was given a bare pointer, so it is cleared while the layer reference still
        // holds the object.
        SceneBridge::setInstanceLayer(nullptr);
        layer = nullptr;
        TaskQueueFixture::TearDown();
    }
    // Queues a font change and runs the frame that executes it.
    void change(Texts texts) {
        // Adding the task only queues it; the change is carried out during frame(), so the label
        // and calls can be checked as soon as this returns. The texts are taken by value, so a
        // table of cases stays whole after the move.
        manager()->addTask(task(kTaskType_ChangeFontInfo, std::move(texts)));
        frame();
    }
    // Null when no label is registered. The pointer is not owned: a test that looks at a label
    // after a further change keeps a RefPtr to it.
    static CLabelBase* myText() { return CQuelmTextMgr::getInstance()->getQuelmTextByTag("myText"); }

    eng::RefPtr<eng::Layer> layer;
};

TEST_F(FontChange, CreatesTheLabelAtTheGivenFractionsAndReportsIt) {
    change({{"content", "Hello 你好"},
            {"fontSize", "30"},
            {"fontName", "Arial"},
            {"fontColor", "#ff0000"},
            {"actionPath", "decoration/text/colorChange.xml"},
            {"x", "0.25"},
            {"y", "0.3"}});
    CLabelBase* label = myText();
    ASSERT_NE(label, nullptr);
    // The style is found from a description path as well as from a bare name such as
    // "colorchange".
    EXPECT_NE(dynamic_cast<CColorChangeLabel*>(label), nullptr);
    EXPECT_EQ(label->getLabelType(), kLabelColorChange);
    EXPECT_EQ(label->getPosition(), qmp(0.25f, 0.3f));
    EXPECT_EQ(label->getParent(), layer.get());
    EXPECT_EQ(label->getZOrder(), 1000);
    EXPECT_EQ(label->getTag(), 558);
    EXPECT_TRUE(label->isTouchable());
    EXPECT_TRUE(label->isScheduled("execAnimation"));
    EXPECT_FLOAT_EQ(label->getFontSize(), 45);
    EXPECT_EQ(label->getText(), "Hello 你好");
    EXPECT_NE(label->getTextImage(), nullptr);
    // x = 270 / 1080, y = 1344 / 1920: reported as 0.25 and 1 − 0.70.
    EXPECT_EQ(calls, (std::vector<std::string>{".onChangeFontSuess 0.25 0.30"}));
}

// "fadechange" and "FADE" name the same style, so the second change must keep the very same
// object.
TEST_F(FontChange, SameStyleUpdatesTextAndSizeInPlace) {
    change({{"content", "one"},
            {"fontSize", "20"},
            {"fontName", "Arial"},
            {"actionPath", "fadechange"},
            {"x", "0.5"},
            {"y", "0.5"}});
    eng::RefPtr<CLabelBase> first(myText());
    ASSERT_NE(first, nullptr);
    first->setPosition(eng::Vec2{810, 480});  // say the user dragged it
    change({{"content", "two"},
            {"fontSize", "40"},
            {"fontName", "Arial"},
            {"actionPath", "FADE"},
            {"x", "0.1"},
            {"y", "0.1"}});
    EXPECT_EQ(myText(), first.get());
    EXPECT_EQ(first->getText(), "two");
    EXPECT_FLOAT_EQ(first->getFontSize(), 60);
    // The second change's 0.1 fractions are ignored: an existing label stays where the user left
    // it. The report gives that place, 810 / 1080 = 0.75 and 1 − 480 / 1920 = 0.75.
    EXPECT_EQ(first->getPosition(), (eng::Vec2{810, 480}));
    EXPECT_EQ(first->getParent(), layer.get());
    EXPECT_TRUE(first->isScheduled("execAnimation"));
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(calls,
              (std::vector<std::string>{".onChangeFontSuess 0.50 0.50", ".onChangeFontSuess 0.75 0.75"}));
}

TEST_F(FontChange, AnotherStyleReplacesTheLabelAtItsPlace) {
    change({{"content", "one"},
            {"fontSize", "20"},
            {"fontName", "Arial"},
            {"actionPath", "colorchange"},
            {"x", "0.5"},
            {"y", "0.5"}});
    // The reference keeps the replaced label alive, so its parent and timer can still be checked
    // below and its address cannot be reused by the new one.
    eng::RefPtr<CLabelBase> first(myText());
    ASSERT_NE(first, nullptr);
    // The user drags it from (540, 960) to (216, 384): its resting place moves there.
    eng::RefPtr<eng::Touch> touch(eng::Touch::create(1));
    touch->setTouchInfo({540, 960}, {540, 960});
    ASSERT_TRUE(first->onTouchBegan(touch.get()));
    // The first point counts y from the top, the second from the bottom: 1920 − 384 = 1536. At the
    // centre, 960, both are the same.
    touch->setTouchInfo({216, 1536}, {216, 384});
    first->onTouchMoved(touch.get());
    first->onTouchEnded(touch.get());
    change({{"content", "two"},
            {"fontSize", "20"},
            {"fontName", "Arial"},
            {"actionPath", "rotatechange"},
            {"x", "0.9"},
            {"y", "0.9"}});
    CLabelBase* second = myText();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_NE(dynamic_cast<CRotateChangeLabel*>(second), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(first->isScheduled("execAnimation"));
    // The new label takes over the old one's place, not the given 0.9 fractions; the report then
    // reads 216 / 1080 = 0.20 and 1 − 384 / 1920 = 0.80.
    EXPECT_EQ(second->getPosition(), (eng::Vec2{216, 384}));
    EXPECT_EQ(second->getParent(), layer.get());
    // The tag passes to the new label; with the two counts below this shows that the old one left
    // both layer and registry.
    EXPECT_EQ(layer->getChildByTag(558), second);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(CQuelmTextMgr::getInstance()->count(), 1u);
    EXPECT_EQ(calls.back(), ".onChangeFontSuess 0.20 0.80");
}

TEST_F(FontChange, SizeZeroBecomes48) {
    change({{"content", "big"},
            {"fontSize", "0"},
            {"fontName", "Arial"},
            {"actionPath", "opacitymask"},
            {"x", "0.5"},
            {"y", "0.5"}});
    ASSERT_NE(myText(), nullptr);
    // The default is scaled like a given size, 48 × 1.5 = 72, and the inner TTF label must carry
    // the same value.
    EXPECT_FLOAT_EQ(myText()->getFontSize(), 48 * 1.5f);
    EXPECT_FLOAT_EQ(myText()->getTTFLabel()->getFontSize(), 48 * 1.5f);
    // Not a number reads as 0 too.
    change({{"content", "big"}, {"fontSize", "large"}, {"fontName", "Arial"}, {"actionPath", "opacitymask"}});
    EXPECT_FLOAT_EQ(myText()->getFontSize(), 48 * 1.5f);
}

TEST_F(FontChange, MissingOrUnknownFontNameFallsBackToAnInstalledFace) {
    const Texts cases[] = {
        {{"content", "no font 无字体"}, {"fontSize", "24"}, {"actionPath", "leftcolorflowchange"}},
        {{"content", "odd font"},
         {"fontSize", "24"},
         {"fontName", "No Such Font Family"},
         {"actionPath", "pink"}},
        {{"content", "path font"}, {"fontSize", "24"}, {"fontName", "/no/such/font.ttf"}, {"actionPath", ""}},
    };
    // The label is not cleared between cases: each names another style, so each replaces the label
    // before it and one child remains at the end.
    for (const Texts& texts : cases) {
        SCOPED_TRACE(texts[0].second);
        // Emptied so that the count below covers this change's report alone.
        calls.clear();
        change(texts);
        CLabelBase* label = myText();
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getTextWidth(), 0);
        EXPECT_NE(label->getTextImage(), nullptr);
        ASSERT_EQ(calls.size(), 1u);
    }
    EXPECT_EQ(myText()->getLabelType(), kLabelPlainText);  // an empty action path
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(FontChange, WithoutAnInstanceLayerTheLabelIsStillRegisteredAndReported) {
    SceneBridge::setInstanceLayer(nullptr);
    change({{"content", "alone"},
            {"fontSize", "24"},
            {"fontName", "Arial"},
            {"actionPath", "colorchange"},
            {"x", "0.5"},
            {"y", "0.25"}});
    // Without a layer there is no parent, yet the label is found and its place known: y 0.25 puts
    // it at 1440, and 1 − 1440 / 1920 = 0.25 is reported.
    ASSERT_NE(myText(), nullptr);
    EXPECT_EQ(myText()->getParent(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{".onChangeFontSuess 0.50 0.25"}));
}

TEST_F(FontChange, ReleaseAndReloadWithReleaseDropTheLabel) {
    change({{"content", "x"}, {"fontSize", "24"}, {"fontName", "Arial"}, {"actionPath", "colorchange"}});
    ASSERT_NE(myText(), nullptr);
    manager()->addTask(task(kTaskType_ReleaseSence));
    frame();
    EXPECT_EQ(myText(), nullptr);
    // Nothing registered: nothing to report.
    calls.clear();
    SceneBridge::setInstanceLayer(nullptr);
    CFontChange::updateMyText();  // harmless without a label
    float x = 0, y = 0;
    // False tells the caller that there is no label, so x and y must not be taken as a position.
    EXPECT_FALSE(CFontChange::myTextPosition(x, y));
}

}  // namespace
