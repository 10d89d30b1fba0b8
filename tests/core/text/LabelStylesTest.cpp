// The fourteen styles: which class, mask and interval a style name gives, and how each style
// moves its masks, bands, angle, opacity or node tick by tick.
#include "core/text/CAlphaTransform.h"
#include "core/text/CColorChangeLabel.h"
#include "core/text/CDoubleSidedFlow.h"
#include "core/text/CEffectAdapter.h"
#include "core/text/CFadeChangeLabel.h"
#include "core/text/CLabelFactory.h"
#include "core/text/CLeftFlowLabel.h"
#include "core/text/CMaskMoveup.h"
#include "core/text/CPinkTransform.h"
#include "core/text/CPositionChangeLabel.h"
#include "core/text/CRainbowRotation.h"
#include "core/text/CRightFlowLabel.h"
#include "core/text/CRotateChangeLabel.h"
#include "core/text/CScaleChangeLabel.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "tests/core/text/LabelFixture.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using texttest::LabelFixture;

// One expected outcome for a group of style names. cls is a reference to a type_info object, which
// lives as long as the program, so a static table can hold it.
struct StyleRow {
    std::vector<const char*> names;  // letter cases and prefixes that select the style
    // Expected both from CEffectAdapter::analysisLabelType for the names and from getLabelType on
    // the finished label.
    int type;
    const std::type_info& cls;
    const char* mask;  // "" for none
    // Seconds between two ticks of the label's timer.
    float interval;
    // What isMaskShow() returns before startAnimation. Rows without a mask hold true here as well,
    // so the flag alone does not tell that a mask exists.
    bool maskShownWhenIdle;
};

// Rows run in type order from 0 to 14. Several share a class: 1 and 7 are both CLeftFlowLabel, 2
// and 8 both CRightFlowLabel, with different pictures. The short names pin down how prefixes are
// told apart: "r" gives 2, "ra" 13 and "rot" 5. The last row is the fallback for an empty name, an
// unknown one and one longer than a style name: "plain" begins with the valid prefix "p" and
// "colorleftflowx" with a whole style name, yet both give 14.
const StyleRow kStyles[] = {
    {{"colorchange", "COLORCHANGE", "ColorChange", "decoration/text/colorChange.xml"},
     0,
     typeid(CColorChangeLabel),
     "lwp/colorchange.png",
     0.8f,
     false},
    {{"leftcolorflowchange", "LeftColorFlowChange", "l", "Decoration/Text/LeftColorFlowChange.XML"},
     1,
     typeid(CLeftFlowLabel),
     "lwp/leftcolorflowchange.png",
     0.05f,
     false},
    {{"rightcolorflowchange", "RIGHTCOLORFLOW", "r", "decoration/text/right"},
     2,
     typeid(CRightFlowLabel),
     "lwp/rightcolorflowchange.png",
     0.05f,
     true},
    {{"positionchange", "PositionChange", "p", "decoration/text/positionChange.xml"},
     3,
     typeid(CPositionChangeLabel),
     "",
     0.8f,
     true},
    {{"fadechange", "FADECHANGE", "f", "decoration/text/FADECHANGE.XML"},
     4,
     typeid(CFadeChangeLabel),
     "",
     0.08f,
     true},
    {{"rotatechange", "RotateChange", "rot", "decoration/text/rotateChange.xml"},
     5,
     typeid(CRotateChangeLabel),
     "",
     0.8f,
     true},
    {{"scalechange", "SCALECHANGE", "s", "decoration/text/scaleChange.xml"},
     6,
     typeid(CScaleChangeLabel),
     "",
     0.8f,
     true},
    {{"colorleftflow", "ColorLeftFlow", "colorl"},
     7,
     typeid(CLeftFlowLabel),
     "lwp/colorleftflow.png",
     0.05f,
     false},
    {{"colorrightflow", "COLORRIGHTFLOW", "colorr"},
     8,
     typeid(CRightFlowLabel),
     "lwp/colorrightflow.png",
     0.05f,
     true},
    {{"doublesideflow", "DoubleSideFlow", "do"},
     9,
     typeid(CDoubleSidedFlow),
     "lwp/doublesideflow.png",
     0.05f,
     false},
    {{"opacitymask", "OPACITYMASK", "o"}, 10, typeid(CAlphaTransform), "lwp/opacitymask.png", 0.06f, false},
    {{"colormask", "ColorMask", "colorm"}, 11, typeid(CMaskMoveup), "lwp/colormask.png", 0.1f, false},
    {{"pinktransform", "PINKTRANSFORM", "pi"},
     12,
     typeid(CPinkTransform),
     "lwp/pinktransform.png",
     0.2f,
     false},
    {{"rainbowrotation", "RainbowRotation", "ra"},
     13,
     typeid(CRainbowRotation),
     "lwp/rainbowrotation.png",
     0.2f,
     false},
    {{"", "plain", "colorleftflowx"}, 14, typeid(CColorChangeLabel), "", 0.1f, false},
};

// The length test must come first: the sizes are unsigned, so with a tail longer than the text the
// subtraction would wrap to a huge offset and compare would throw. An empty tail matches.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Fixture for the style tests: make builds a label through the factory, started also puts it on
// the scene and runs it, and ticks moves time on by the label's own interval.
class LabelStyles : public LabelFixture {
  protected:
    // Returns the factory's result unchanged, null included. Nothing here holds on to the label,
    // so the caller must take it into a RefPtr or add it to a parent before the autorelease pool
    // drains. The default text mixes Latin and Chinese characters.
    CLabelBase* make(int type, const char* text = "Hello 你好") {
        return CLabelFactory::shareLabelFactory()->createLabel(type, text, false, eng::TextHAlignment::Left,
                                                               "Arial", 36);
    }
    // Starts the label on stage and returns it as its class.
    template <typename T>
    T* started(int type, const char* text = "Hello 你好") {
        // The scene is made once per test, so a second started call puts its label beside the
        // first and both run on the same clock.
        if (!scene) scene = runScene();  // a director step drains the autorelease pool: first
        // A label of another class gives null just as a failed creation does, so callers assert on
        // the result before using it.
        auto* label = dynamic_cast<T*>(make(type, text));
        if (!label) return nullptr;
        // The place must be set before the animation starts, because stopAnimation later brings
        // the label back to this point.
        label->setPosition(eng::Vec2{240, 100});
        scene->addChild(label);
        label->startAnimation();
        return label;
    }
    // One tick of the label's timer per frame.
    void ticks(CLabelBase* label, int n) {
        // Time moves in n steps of one interval instead of one long step, so the tests can count
        // on one tick per step. The step is not tied to this label: others on the stage advance by
        // the same time.
        for (int i = 0; i < n; ++i) step(label->getAnimationInterval());
    }
    // Stays null until the first started call; tests that call runScene themselves leave it so.
    eng::Scene* scene = nullptr;
};

// Walks kStyles and checks the chain from style name to type number to finished label, before any
// animation is started.
TEST_F(LabelStyles, NameGivesClassMaskAndInterval) {
    for (const StyleRow& row : kStyles) {
        for (const char* name : row.names) {
            SCOPED_TRACE(name);
            const int type = CEffectAdapter::analysisLabelType(name);
            ASSERT_EQ(type, row.type);
            eng::RefPtr<CLabelBase> label(make(type));
            ASSERT_NE(label, nullptr);
            // typeid on a reference to a polymorphic object gives its real class, so a subclass of
            // the expected one fails here, where a dynamic_cast would let it pass.
            const CLabelBase& made = *label;
            EXPECT_EQ(typeid(made), row.cls);
            EXPECT_EQ(label->getLabelType(), row.type);
            EXPECT_FLOAT_EQ(label->getAnimationInterval(), row.interval);
            EXPECT_EQ(label->isMaskShow(), row.maskShownWhenIdle);
            // Tests the first character: an empty mask name means that the style must have no mask
            // batch at all.
            if (*row.mask) {
                ASSERT_NE(label->getMaskBatch(), nullptr)
                    << "mask " << row.mask << " not found in the assets";
                // Only the end of the path is compared, because the source file may carry the
                // directory in which the picture was found.
                EXPECT_TRUE(endsWith(label->getMaskBatch()->getTexture()->getSourceFile(), row.mask));
                EXPECT_EQ(label->getMaskBatch()->getCapacity(), 29u);
            } else {
                EXPECT_EQ(label->getMaskBatch(), nullptr);
            }
        }
    }
    // Above 14 there is no style, and text and font are required.
    EXPECT_EQ(make(15), nullptr);
    // Negative types are refused as well, so 0 to 14 is the whole accepted range.
    EXPECT_EQ(make(-1), nullptr);
    auto* factory = CLabelFactory::shareLabelFactory();
    // Type 0 is valid, so the null text, and in the next call the null font, is what makes
    // creation fail.
    EXPECT_EQ(factory->createLabel(0, nullptr, false, eng::TextHAlignment::Left, "Arial", 24), nullptr);
    EXPECT_EQ(factory->createLabel(0, "x", false, eng::TextHAlignment::Left, nullptr, 24), nullptr);
}

// The requested size is multiplied by the larger of the two screen ratios: on 1080 x 1920 both are
// 1.5, so 24 becomes 36.
TEST_F(LabelStyles, FontSizeIsScaledFromTheDesignScreen) {
    struct Screen {
        int width, height;
        float scale;  // the larger of width / 720 and height / 1280
    };
    // The last two screens have unequal ratios. 480 x 200 gives 0.667 and 0.156, so the width
    // decides; 360 x 1280 gives 0.5 and 1, so the height does and the size stays as it was.
    const Screen screens[] = {{720, 1280, 1}, {1080, 1920, 1.5f}, {480, 200, 480 / 720.0f}, {360, 1280, 1}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.width);
        useScreen(screen.width, screen.height);
        for (float size : {0.0f, 24.0f, 48.0f}) {
            EXPECT_FLOAT_EQ(CEffectAdapter::AnalysisFontsize(size), size * screen.scale);
            eng::RefPtr<CLabelBase> label(make(kLabelPlainText));
            ASSERT_NE(label, nullptr);
            // The label already has a scaled size from its creation. Setting a new one must scale
            // the value passed in once, without building on the old result, and 0 must stay 0.
            label->setFontSize(size);
            EXPECT_FLOAT_EQ(label->getFontSize(), size * screen.scale);
            EXPECT_FLOAT_EQ(label->getTTFLabel()->getFontSize(), size * screen.scale);
        }
    }
}

// 70 percent of 720 is 504. A text wider than that gets a box of 504 with height 0, which leaves
// the height open; a narrower one gets {0, 0} and stays unwrapped.
TEST_F(LabelStyles, DimensionsWrapAtSeventyPercentOfTheVisibleWidth) {
    useScreen(720, 1280);
    struct Row {
        const char* text;
        float size;
        eng::Size expected;
    };
    const Row rows[] = {
        {"Hello", 24, {0, 0}},
        {"The quick brown fox jumps over the lazy dog twice", 48, {504, 0}},
        {"周三 12月23日", 30, {0, 0}},
        {"周三周三周三周三周三周三周三周三周三周三周三周三周三周三", 48, {504, 0}},
        {"", 48, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // On a 720 x 1280 screen the font scale is 1, so the row's size can be measured directly
        // as the size the label would use.
        eng::TextDefinition definition{row.text, "Arial", row.size, {}, eng::TextHAlignment::Left};
        eng::Size natural;
        ASSERT_TRUE(eng::Fonts::getInstance().measureText(definition, natural));
        // Checks the table against the font in use: a row that expects wrapping must really
        // measure wider than 504. Without this a change of font could make a row test the wrong
        // case.
        EXPECT_EQ(natural.width > 504, row.expected.width > 0) << natural.width;
        EXPECT_EQ(CEffectAdapter::AnalysisDimensions(row.text, "Arial", row.size), row.expected);
    }
    // A label made by the factory wraps there too.
    eng::RefPtr<CLabelBase> label(make(kLabelPlainText, rows[1].text));
    EXPECT_EQ(label->getTTFLabel()->getDimensions(), (eng::Size{504, 0}));
    // The reported width is that of the wrapping box, not of the longest line in it.
    EXPECT_EQ(label->getTextWidth(), 504);
    EXPECT_GT(label->getTTFLabel()->getLineCount(), 1);
}

// The text is drawn to an image, and that image is what the label shows. Its size is the text
// label's content size cut down to whole numbers.
TEST_F(LabelStyles, TextImageIsTheRenderedTextSizeCentredOnTheLabel) {
    eng::RefPtr<CLabelBase> label(make(kLabelPlainText));
    const eng::Size size = label->getTTFLabel()->getContentSize();
    EXPECT_EQ(label->getTextWidth(), static_cast<int>(size.width));
    EXPECT_EQ(label->getTextHeight(), static_cast<int>(size.height));
    eng::Sprite* image = label->getTextImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getZOrder(), 1);
    EXPECT_TRUE(image->isFlipY());
    EXPECT_EQ(image->getPosition(), (eng::Vec2{0, 0}));
    EXPECT_EQ(image->getContentSize(),
              (eng::Size{float(label->getTextWidth()), float(label->getTextHeight())}));
    EXPECT_EQ(label->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    // A new image for every render; an empty text keeps the last one.
    label->setString("Hi");
    EXPECT_NE(label->getTextImage(), nullptr);
    // Taken after the change to "Hi", since that render may have replaced the image.
    eng::Sprite* before = label->getTextImage();
    label->setString("");
    EXPECT_EQ(label->getTextWidth(), 0);
    // With an empty text the width drops to 0 while the old image stays, so code that uses the
    // image must not take its presence as a sign that there is text.
    EXPECT_EQ(label->getTextImage(), before);
    // The image is the sole child: earlier images were removed when replaced, and the text label
    // used for rendering is not in the child list.
    EXPECT_EQ(label->getChildrenCount(), 1u);
}

TEST_F(LabelStyles, TicksDrawAgainIntoTheShownTextImageWhileTheTextSizeStays) {
    // The styles that re-render on their timer.
    const int types[] = {kLabelColorChange, kLabelLeftColorFlowChange, kLabelRightColorFlowChange,
                         kLabelFadeChange,  kLabelDoubleSideFlow,      kLabelOpacityMask,
                         kLabelColorMask,   kLabelPinkTransform,       kLabelRainbowRotation};
    for (int type : types) {
        SCOPED_TRACE(type);
        // Asking for the base class makes the cast fit every type in the list.
        auto* label = started<CLabelBase>(type);
        ASSERT_NE(label, nullptr);
        eng::Sprite* image = label->getTextImage();
        ASSERT_NE(image, nullptr);
        eng::Texture2D* texture = image->getTexture();
        for (int tick = 1; tick <= 6; ++tick) {
            const unsigned renders = label->getTextRenderCount();
            ticks(label, 1);
            // The render count must grow while the sprite and its texture stay the same objects,
            // which shows that the tick drew into the existing texture instead of making a new
            // one.
            ASSERT_GT(label->getTextRenderCount(), renders) << tick;
            ASSERT_EQ(label->getTextImage(), image) << tick;
            ASSERT_EQ(label->getTextImage()->getTexture(), texture) << tick;
        }
        EXPECT_EQ(label->getChildrenCount(), 1u);
        // A text of another size gets an image of its own size, kept from then on.
        label->setString("Hi");
        eng::Sprite* resized = label->getTextImage();
        ASSERT_NE(resized, nullptr);
        EXPECT_NE(resized->getTexture(), texture);
        EXPECT_EQ(resized->getContentSize(),
                  (eng::Size{float(label->getTextWidth()), float(label->getTextHeight())}));
        // Further ticks must keep the new image; a label that still compared with the old size
        // would replace it again.
        ticks(label, 2);
        EXPECT_EQ(label->getTextImage(), resized);
        EXPECT_EQ(label->getChildrenCount(), 1u);
        // Takes the label off the stage so that the next style runs alone. The pointer must not be
        // used after this, as the parent may have held the last reference.
        label->removeFromParent();
    }
}

TEST_F(LabelStyles, AColourBandDrawnInPlaceShowsInTheTextImage) {
    // Plain text, then band 0 over it: the same texture must hold the tinted text afterwards.
    auto* label = started<CColorChangeLabel>(kLabelColorChange);
    ASSERT_NE(label, nullptr);
    // Without a band sprite the ticks would change the band index but tint nothing, and the pixel
    // comparison would fail for a less obvious reason.
    ASSERT_NE(label->getBandSprite(0), nullptr);
    eng::Texture2D* texture = label->getTextImage()->getTexture();
    std::vector<uint8_t> plain, tinted, again;
    ASSERT_TRUE(texttest::texturePixels(texture, plain));
    ticks(label, 1);
    ASSERT_EQ(label->getTextImage()->getTexture(), texture);
    ASSERT_TRUE(texttest::texturePixels(texture, tinted));
    EXPECT_NE(tinted, plain);
    ticks(label, 3);  // bands 1 and 2, then plain text again
    ASSERT_TRUE(texttest::texturePixels(texture, again));
    // Equal to the last byte: the texture must be cleared before each redraw, or some tint from
    // the bands would remain under the plain text.
    EXPECT_EQ(again, plain);
}

// The test keeps its own copy of the per-tick arithmetic and compares both masks with it after
// each tick.
TEST_F(LabelStyles, LeftFlowMasksMoveTenPointsATickAndWrap) {
    auto* label = started<CLeftFlowLabel>(kLabelLeftColorFlowChange);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getFirstMask(), nullptr);
    EXPECT_TRUE(label->isMaskShow());
    const int mw = label->getMaskWidth(), tw = label->getTextWidth(), th = label->getTextHeight();
    EXPECT_EQ(label->getMaskHeight(), th);
    EXPECT_FLOAT_EQ(label->getFirstMask()->getScaleY(),
                    th / label->getMaskBatch()->getTexture()->getContentSize().height);
    // The limit is cut to a whole number. With a mask 100 wide and a text of 200 it is 250: the
    // first mask starts at -50, reaches 250 on tick 30, still moves to 260 on tick 31 and is back
    // at -50 on tick 32. The second starts a mask width behind at -150, passes the limit on tick
    // 41 and returns to -100 on tick 42.
    const int limit = static_cast<int>(mw * 0.5f + tw);
    // The per-tick arithmetic: x += 10 while x <= limit, else back to -mw/2 (first) or -tw/2 (second).
    float first = -mw * 0.5f, second = -mw * 1.5f;
    EXPECT_FLOAT_EQ(label->getFirstMask()->getPositionX(), first);
    EXPECT_FLOAT_EQ(label->getSecondMask()->getPositionX(), second);
    EXPECT_FLOAT_EQ(label->getFirstMask()->getPositionY(), th * 0.5f);
    int firstWraps = 0, secondWraps = 0;
    for (int tick = 1; tick <= 80; ++tick) {
        // The comma operator counts the wrap and then yields the restart position.
        first = first <= limit ? first + 10 : (++firstWraps, -mw * 0.5f);
        second = second > limit ? (++secondWraps, -tw * 0.5f) : second + 10;
        ticks(label, 1);
        ASSERT_FLOAT_EQ(label->getFirstMask()->getPositionX(), first) << tick;
        ASSERT_FLOAT_EQ(label->getSecondMask()->getPositionX(), second) << tick;
    }
    // Makes sure that 80 ticks were enough for both masks to wrap; with a much longer text the
    // loop would prove only the straight run.
    EXPECT_GE(firstWraps, 1);
    EXPECT_GE(secondWraps, 1);
    // Stopping shows the text without masks at the resting place.
    label->setPosition(eng::Vec2{10, 10});
    // The label was moved to 10, 10 while running, but stopping restores the place it had when it
    // was started.
    label->stopAnimation();
    EXPECT_FALSE(label->isMaskShow());
    EXPECT_EQ(label->getPosition(), (eng::Vec2{240, 100}));
    const float stoppedAt = label->getFirstMask()->getPositionX();
    ticks(label, 3);
    // Three intervals later the mask has not moved, so the timer is really off.
    EXPECT_FLOAT_EQ(label->getFirstMask()->getPositionX(), stoppedAt);
}

// Mirror of the left flow: masks come in from the right and move down by 10.
TEST_F(LabelStyles, RightFlowKeepsItsMasksShownWhenStopped) {
    auto* label = started<CRightFlowLabel>(kLabelRightColorFlowChange);
    ASSERT_NE(label, nullptr);
    const int mw = label->getMaskWidth(), tw = label->getTextWidth();
    // The cast cuts towards zero, so a mask 101 wide gives an edge of -50, not -50.5. With a mask
    // of 100 and a text of 200 the first mask runs from 250 to -50 by tick 30, to -60 on tick 31
    // and restarts at 250 on tick 32.
    const float edge = static_cast<float>(static_cast<int>(-mw * 0.5f)), restart = mw * 0.5f + tw;
    float first = restart, second = mw * 1.5f + tw;
    for (int tick = 1; tick <= 80; ++tick) {
        first = first >= edge ? first - 10 : restart;
        // Unlike in the left flow, both masks restart from the same position.
        second = second < edge ? restart : second - 10;
        ticks(label, 1);
        ASSERT_FLOAT_EQ(label->getFirstMask()->getPositionX(), first) << tick;
        ASSERT_FLOAT_EQ(label->getSecondMask()->getPositionX(), second) << tick;
    }
    const unsigned renders = label->getTextRenderCount();
    label->stopAnimation();
    EXPECT_TRUE(label->isMaskShow());
    // The masks stay shown, so stopping leaves the last drawn picture as it is; the left flow
    // hides them instead.
    EXPECT_EQ(label->getTextRenderCount(), renders);  // no re-render
    EXPECT_FLOAT_EQ(label->getFirstMask()->getPositionX(), first);
}

// The picture is split into two halves of 80 x 128, which run through the text in opposite
// directions.
TEST_F(LabelStyles, DoubleSidedFlowHalvesCross) {
    auto* label = started<CDoubleSidedFlow>(kLabelDoubleSideFlow);
    ASSERT_NE(label, nullptr);
    const int th = label->getTextHeight(), tw = label->getTextWidth();
    // Scales a half to the height of the text. For a text 32 high the factor is 0.25 and the mask
    // is 20 wide.
    const float k = th / 128.0f;
    EXPECT_EQ(label->getFirstMask()->getTextureRect(), (eng::Rect{0, 0, 80, 128}));
    EXPECT_EQ(label->getSecondMask()->getTextureRect(), (eng::Rect{80, 0, 80, 128}));
    EXPECT_EQ(label->getMaskWidth(), static_cast<int>(k * 80));
    const int mw = label->getMaskWidth();
    float first = -mw * 0.5f, second = mw * 0.5f + tw;
    for (int tick = 1; tick <= 60; ++tick) {
        // The bounds stay fractional here, with no cut to whole numbers. With a mask of 20 and a
        // text of 100 the halves start at -10 and 110, have changed places on tick 12, overshoot
        // to 120 and -20 on tick 13 and are both back at their starts on tick 14.
        first = first <= mw * 0.5f + tw ? first + 10 : -mw * 0.5f;
        second = second >= -mw * 0.5f ? second - 10 : mw * 0.5f + tw;
        ticks(label, 1);
        ASSERT_FLOAT_EQ(label->getFirstMask()->getPositionX(), first) << tick;
        ASSERT_FLOAT_EQ(label->getSecondMask()->getPositionX(), second) << tick;
    }
}

TEST_F(LabelStyles, ColourChangeShowsPlainThenBandsZeroOneTwo) {
    auto* label = started<CColorChangeLabel>(kLabelColorChange);
    ASSERT_NE(label, nullptr);
    const eng::Size picture = label->getMaskBatch()->getTexture()->getContentSize();
    // The bands are three equal stripes from the top of the picture down: if it is 60 high, band 1
    // starts at 20 and is 20 high. Each is stretched to the full size of the text.
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* band = label->getBandSprite(i);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->getTextureRect(),
                  (eng::Rect{0, i * picture.height / 3, picture.width, picture.height / 3}));
        EXPECT_FLOAT_EQ(band->getScaleX() * picture.width, static_cast<float>(label->getTextWidth()));
        EXPECT_FLOAT_EQ(band->getScaleY() * picture.height / 3, static_cast<float>(label->getTextHeight()));
    }
    // The list begins with the state before the first tick, where index 3 stands for plain text.
    std::vector<int> seen{label->getBandIndex()};
    for (int tick = 0; tick < 5; ++tick) {
        ticks(label, 1);
        seen.push_back(label->getBandIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 0, 1, 2, 3, 0}));
    label->stopAnimation();
    // The fifth tick left band 0 showing, so stopping has to set the index back to plain.
    EXPECT_EQ(label->getBandIndex(), 3);
}

TEST_F(LabelStyles, OpacityMaskSweepsDownEightPointsATick) {
    auto* label = started<CAlphaTransform>(kLabelOpacityMask);
    ASSERT_NE(label, nullptr);
    eng::Sprite* mask = label->getMaskSprite();
    ASSERT_NE(mask, nullptr);
    const int th = label->getTextHeight();
    const int maskHeight = static_cast<int>(mask->getContentSize().height);
    // The anchor is in the middle of the bottom edge, so y is the mask's lower edge: at the text
    // height the mask sits just above the text.
    EXPECT_EQ(mask->getAnchorPoint(), (eng::Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(mask->getScaleX() * mask->getContentSize().width,
                    static_cast<float>(label->getTextWidth()));
    float y = static_cast<float>(th);
    int restarts = 0;
    for (int tick = 1; tick <= 40; ++tick) {
        // The mask restarts one tick after it has dropped fully below the text. With a text of 40
        // and a mask of 60 it goes from 40 to -64 in 13 ticks and is back at 40 on tick 14.
        y = y >= -maskHeight ? y - 8 : (++restarts, static_cast<float>(th));
        ticks(label, 1);
        ASSERT_FLOAT_EQ(mask->getPositionY(), y) << tick;
    }
    EXPECT_GE(restarts, 1);
}

// The strip is one tile taller than the text and hangs from its top edge, so it can slide by a
// tile without baring any text.
TEST_F(LabelStyles, MovingStripCoversTheTextAndSlidesOneTile) {
    auto* label = started<CMaskMoveup>(kLabelColorMask);
    ASSERT_NE(label, nullptr);
    eng::Sprite* strip = label->getStripSprite();
    ASSERT_NE(strip, nullptr);
    const int th = label->getTextHeight(), tile = label->getTileHeight();
    const eng::Size picture = label->getMaskBatch()->getTexture()->getContentSize();
    EXPECT_EQ(label->getTileWidth(), static_cast<int>(picture.width));
    EXPECT_EQ(tile, static_cast<int>(picture.height));
    EXPECT_EQ(strip->getContentSize(), (eng::Size{picture.width, float(th + tile)}));
    EXPECT_EQ(strip->getAnchorPoint(), (eng::Vec2{0.5f, 1}));
    float y = static_cast<float>(th);
    bool up = true;
    for (int tick = 1; tick <= 40; ++tick) {
        // The direction turns on the same tick that reaches an end, so the strip does not rest
        // there. With a text of 40 and a tile of 64, y climbs from 40 to 104 in 8 ticks and is
        // back at 40 on tick 16.
        if (up) {
            y += 8;
            if (y >= th + tile) up = false;
        } else {
            y -= 8;
            if (y <= th) up = true;
        }
        ticks(label, 1);
        ASSERT_FLOAT_EQ(strip->getPositionY(), y) << tick;
        ASSERT_EQ(label->isMovingUp(), up) << tick;
        // The strip (height th + tile, hanging from y) always covers the text 0..th.
        ASSERT_LE(y - (th + tile), 0);
        // The top edge must not sink below the text, while the check before it keeps the bottom
        // edge at or under 0. Neither leaves room for overshoot, so the tile height has to be a
        // multiple of 8: a tile of 60 would let y run 4 too far.
        ASSERT_GE(y, th);
    }
}

// The two wheels turn in opposite directions around the middle of the text.
TEST_F(LabelStyles, WheelsTurnThirtyDegreesATick) {
    auto* pink = started<CPinkTransform>(kLabelPinkTransform);
    auto* rainbow = started<CRainbowRotation>(kLabelRainbowRotation);
    ASSERT_TRUE(pink && rainbow);
    ASSERT_TRUE(pink->getMaskSprite() && rainbow->getMaskSprite());
    EXPECT_EQ(pink->getMaskSprite()->getPosition(),
              (eng::Vec2{pink->getTextWidth() * 0.5f, pink->getTextHeight() * 0.5f}));
    std::vector<int> pinkAngles{pink->getAngle()}, rainbowAngles{rainbow->getAngle()};
    for (int tick = 0; tick < 12; ++tick) {
        ticks(pink, 1);  // both run at 0.2 s
        pinkAngles.push_back(pink->getAngle());
        rainbowAngles.push_back(rainbow->getAngle());
        EXPECT_FLOAT_EQ(pink->getMaskSprite()->getRotation(), static_cast<float>(pink->getAngle()));
        EXPECT_FLOAT_EQ(rainbow->getMaskSprite()->getRotation(), static_cast<float>(rainbow->getAngle()));
    }
    // A full turn takes 12 ticks, and the angle goes from 330 back to 0 instead of on to 360; the
    // other wheel does the same at -330.
    EXPECT_EQ(pinkAngles, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0}));
    EXPECT_EQ(rainbowAngles,
              (std::vector<int>{0, -30, -60, -90, -120, -150, -180, -210, -240, -270, -300, -330, 0}));
}

TEST_F(LabelStyles, FadeReachesZeroInFiftyTicksPausesFiveIntervalsThenRises) {
    auto* label = started<CFadeChangeLabel>(kLabelFadeChange);
    ASSERT_NE(label, nullptr);
    const float interval = label->getAnimationInterval();
    // The opacity starts at 250 and falls by 5 a tick, so 49 ticks leave 250 - 245 = 5.
    ticks(label, 49);
    EXPECT_EQ(label->getOpacityStep(), 5);
    EXPECT_EQ(label->getTTFLabel()->getOpacity(), 5);
    ticks(label, 1);
    EXPECT_EQ(label->getOpacityStep(), 0);
    // The direction is already reversed at 0, before the pause begins.
    EXPECT_TRUE(label->isFadingIn());
    EXPECT_EQ(label->getTTFLabel()->getOpacity(), 0);
    // Five intervals of pause: nothing changes.
    for (int i = 0; i < 4; ++i) {
        // These steps only let time pass; the opacity timer is not running during the pause.
        step(interval);
        EXPECT_EQ(label->getOpacityStep(), 0) << i;
    }
    step(interval);  // the pause ends and the ticks are scheduled again
    ticks(label, 1);
    EXPECT_EQ(label->getOpacityStep(), 5);
    EXPECT_EQ(label->getTTFLabel()->getOpacity(), 5);
    // Up to the top: 49 more ticks to 250, which pauses again and turns down.
    ticks(label, 49);
    EXPECT_EQ(label->getOpacityStep(), 250);
    EXPECT_FALSE(label->isFadingIn());
    // Stopping shows the text at 250.
    label->stopAnimation();
    EXPECT_EQ(label->getTTFLabel()->getOpacity(), 250);
}

TEST_F(LabelStyles, ActionStylesMoveTheNodeAndReturnExactlyWhenStopped) {
    auto* bob = started<CPositionChangeLabel>(kLabelPositionChange);
    auto* rock = started<CRotateChangeLabel>(kLabelRotateChange);
    auto* pulse = started<CScaleChangeLabel>(kLabelScaleChange);
    ASSERT_TRUE(bob && rock && pulse);
    // These styles move the node itself, so no text image is drawn; the text label is a direct
    // child.
    EXPECT_EQ(bob->getTextImage(), nullptr);
    EXPECT_EQ(bob->getTextLabel()->getParent(), bob);
    // make asks for 36, yet the getter still gives 24: this style does not pass its size on to the
    // base class.
    EXPECT_FLOAT_EQ(bob->getFontSize(), 24);  // not recorded
    EXPECT_EQ(pulse->getInnerLabel()->getParent(), pulse);
    // The pulsing label wraps an inner label that has its own mask and colour bands; the outer
    // node supplies the scaling.
    EXPECT_NE(pulse->getInnerLabel()->getMaskBatch(), nullptr);
    EXPECT_EQ(pulse->getTextWidth(), static_cast<int>(pulse->getInnerLabel()->getContentSize().width));

    // Half an interval: halfway up, a quarter of the first swing, halfway down to 0.2.
    step(0.4f);
    EXPECT_NEAR(bob->getPositionY(), 100 + 30, 0.01);
    EXPECT_NEAR(rock->getRotation(), 17.5f, 0.01);
    EXPECT_NEAR(pulse->getScale(), 0.6f, 0.01);
    step(0.4f);
    EXPECT_NEAR(bob->getPositionY(), 160, 0.01);
    EXPECT_NEAR(rock->getRotation(), 35, 0.01);
    EXPECT_NEAR(pulse->getScale(), 0.2f, 0.01);
    step(1.6f);  // two more intervals: back at 0 then at -35
    EXPECT_NEAR(rock->getRotation(), -35, 0.01);
    EXPECT_NEAR(pulse->getInnerLabel()->getAnimationInterval(), 0.8f, 1e-6);
    // Leaves the three labels in the middle of a movement, so that stopping has something to undo.
    step(0.3f);
    bob->stopAnimation();
    rock->stopAnimation();
    pulse->stopAnimation();
    // Compared exactly, while the running values were allowed a small error: stopping must put the
    // resting values back, not arrive at them by arithmetic.
    EXPECT_EQ(bob->getPosition(), (eng::Vec2{240, 100}));
    EXPECT_EQ(rock->getRotation(), 0);
    EXPECT_EQ(pulse->getScale(), 1);
    // Stopping the outer label must also stop the inner one, which then shows plain text.
    EXPECT_EQ(pulse->getInnerLabel()->getBandIndex(), 3);
    // More time must not move the label again, so its running action has to be gone and not just
    // reset.
    step(0.5f);
    EXPECT_EQ(bob->getPosition(), (eng::Vec2{240, 100}));
    // Masks are refused quietly.
    EXPECT_TRUE(bob->setMask("lwp/colorchange.png"));
    EXPECT_EQ(bob->getMaskBatch(), nullptr);
}

// Built with create directly, because the factory would have given the label its mask.
TEST_F(LabelStyles, MaskStylesWithoutAMaskStillRenderThePlainText) {
    eng::RefPtr<CLeftFlowLabel> label(
        CLeftFlowLabel::create("Hi", false, "Arial", 24, {}, eng::TextHAlignment::Left));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->setMask(""));
    EXPECT_FALSE(label->setMask("lwp/no-such-mask.png"));
    // The RefPtr keeps the label alive through the director step inside runScene, so here it may
    // be made before the scene.
    runScene()->addChild(label.get());
    label->startAnimation();
    const unsigned renders = label->getTextRenderCount();
    step(0.1f);
    EXPECT_EQ(label->getFirstMask(), nullptr);
    EXPECT_GT(label->getTextRenderCount(), renders);  // re-rendered on the tick
}

}  // namespace

namespace {

// Labels of every style, animated for a while and then removed, leave no object behind: masks,
// text images, render textures, strips and inner labels all go with them.
TEST_F(LabelStyles, RemovedLabelsLeaveNothingBehind) {
    eng::Scene* stage = runScene();
    step(0);
    // Clears what the scene start left in the pool, so that it is not counted below.
    eng::AutoreleasePool::current().drain();
    // Textures of the masks stay in the texture cache; load them before counting.
    for (int type = 0; type <= kLabelPlainText; ++type) eng::RefPtr<CLabelBase> warm(make(type));
    eng::AutoreleasePool::current().drain();
    // Counted after the warm-up labels are gone, so the cached mask textures appear in both counts
    // and cancel out.
    const std::size_t before = eng::Ref::liveObjectCount();
    for (int type = 0; type <= kLabelPlainText; ++type) {
        // Safe to hold as a raw pointer because no step runs before addChild takes the label over.
        CLabelBase* label = make(type);
        ASSERT_NE(label, nullptr) << type;
        label->setPosition(eng::Vec2{240, 100});
        stage->addChild(label);
        label->startAnimation();
    }
    // Two seconds in all, enough for the 0.8 s styles to tick twice and for the fast ones to
    // redraw many times.
    for (int i = 0; i < 40; ++i) step(0.05f);
    stage->removeAllChildren();
    step(0);
    // Removed objects may still sit in the autorelease pool, so the count is right only after this
    // drain.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

}  // namespace

namespace {

TEST_F(LabelStyles, ResourcePathBecomesOneSearchPath) {
    CLabelFactory* factory = CLabelFactory::shareLabelFactory();
    const std::string before = factory->getResourcePath();
    // A null path is ignored and keeps the current one, whereas an empty string is accepted as a
    // value.
    factory->setResourcePath(nullptr);
    EXPECT_EQ(factory->getResourcePath(), before);
    const std::string theme = testsupport::fixturePath("text");
    factory->setResourcePath(theme.c_str());
    // Several labels are made because creating one must not add the path again.
    for (int i = 0; i < 3; ++i) EXPECT_NE(make(kLabelColorChange), nullptr);
    const auto& paths = eng::FileUtils::getInstance().getSearchPaths();
    // The list holds normalised paths, so the theme path is normalised before it is looked up.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), eng::FileUtils::normalizePath(theme)), 1);
    // The factory is shared, so the theme path would otherwise stay set for the tests that follow.
    factory->setResourcePath("");
}

}  // namespace
