// Each of the fourteen styles rendered at a fixed time, a Latin and a Chinese label per frame,
// against a reference picture. The probes come from the styles' per-tick arithmetic: where each
// mask stands (or how far the label has moved, turned, shrunk or faded) after N ticks, and so
// which mask colour the fully covered text pixels must show in the label's text image.
#include "core/text/CColorChangeLabel.h"
#include "core/text/CLabelFactory.h"
#include "core/text/CLeftFlowLabel.h"
#include "core/text/CMaskMoveup.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "tests/core/text/LabelFixture.h"
#include "tests/support/ImageCompare.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::Rgba;

constexpr int kWidth = 480, kHeight = 200;
constexpr float kFontSize = 48;  // 32 points on this screen (480 / 720 of the design size)
const char* const kLatin = "Quelm Text";
const char* const kChinese = "动态文字";
const eng::Vec2 kLatinAt{240, 140}, kChineseAt{240, 60};
const Rgba kBackground{0, 0, 64, 255};
const Rgba kWhite{255, 255, 255, 255};

// A mask picture, premultiplied, sampled bilinearly at pixel-centre coordinates (v from the top).
struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgba;
    bool load(const std::string& name) {
        eng::RefPtr<eng::Image> image(eng::Image::create());
        const std::string path = eng::FileUtils::getInstance().fullPathForFilename(name);
        if (!image->initWithImageFile(path)) return false;
        width = image->getWidth(), height = image->getHeight();
        rgba.resize(std::size_t(width) * height * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const float a = image->getData()[i + 3] / 255.0f;
            const float k = image->hasPremultipliedAlpha() ? 1 : a;
            for (int c = 0; c < 3; ++c) rgba[i + c] = image->getData()[i + c] * k;
            rgba[i + 3] = a * 255;
        }
        return true;
    }
    std::array<float, 4> texel(int x, int y) const {
        x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
        const float* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::array<float, 4> sample(float u, float v) const {
        const float x = u - 0.5f, y = v - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        std::array<float, 4> out{};
        const auto a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
        for (int i = 0; i < 4; ++i)
            out[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy;
        return out;
    }
};

// One mask as the arithmetic places it in the text image: the part (u0, v0, w, h) of a picture
// (or of a sampler), its anchor at (x, y), scaled and turned clockwise by degrees.
struct MaskPlacement {
    std::function<std::array<float, 4>(float u, float v)> sample;
    float u0 = 0, v0 = 0, w = 0, h = 0;
    float x = 0, y = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    float scaleX = 1, scaleY = 1;
    float degrees = 0;
    // The mask colour over the text-image point (px, py), y up; false when outside the mask.
    bool colourAt(float px, float py, std::array<float, 4>& colour) const {
        const float dx = px - x, dy = py - y;
        const float r = degrees * static_cast<float>(M_PI) / 180;
        // Undo a clockwise turn: turn anticlockwise.
        const float lx = (dx * std::cos(r) - dy * std::sin(r)) / scaleX + anchorX * w;
        const float ly = (dx * std::sin(r) + dy * std::cos(r)) / scaleY + anchorY * h;
        if (lx < 0 || ly < 0 || lx >= w || ly >= h) return false;
        colour = sample(u0 + lx, v0 + (h - ly));
        return true;
    }
};

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom-up rows, premultiplied
    Rgba at(int x, int y) const {
        const uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

bool textImageOf(const CLabelBase* label, TextImage& image) {
    eng::Sprite* sprite = label->getTextImage();
    if (!sprite || !texttest::texturePixels(sprite->getTexture(), image.rgba)) return false;
    image.width = sprite->getTexture()->getPixelsWide();
    image.height = sprite->getTexture()->getPixelsHigh();
    return true;
}

class LabelRender : public texttest::LabelFixture {
  protected:
    void SetUp() override {
        LabelFixture::SetUp();
        scene = runScene();
        scene->addChild(eng::LayerColor::create(eng::Color4B{0, 0, 64, 255}), -1);
    }
    CLabelBase* add(int type, const char* text, eng::Vec2 at) {
        CLabelBase* label = CLabelFactory::shareLabelFactory()->createLabel(
            type, text, false, eng::TextHAlignment::Left, "Arial", kFontSize);
        if (!label) return nullptr;
        label->setPosition(at);
        scene->addChild(label);
        label->startAnimation();
        return label;
    }
    std::vector<uint8_t> frame() {
        step(0);
        std::vector<uint8_t> pixels;
        view->readPixels(pixels);
        return pixels;
    }
    static Rgba screen(const std::vector<uint8_t>& pixels, int x, int yUp) {
        return testsupport::pixelAt(pixels, kWidth, x, kHeight - 1 - yUp);
    }

    // Every fully covered text pixel (coverage from the same text drawn plain) shows the colour
    // of the masks above it, multiplied; returns how many of them the masks darken visibly.
    void expectMaskedText(const CLabelBase* label, const char* text, const std::vector<MaskPlacement>& masks,
                          int minimumTinted) {
        SCOPED_TRACE(text);
        TextImage styled, plain;
        ASSERT_TRUE(textImageOf(label, styled));
        eng::RefPtr<CLabelBase> reference(CLabelFactory::shareLabelFactory()->createLabel(
            kLabelPlainText, text, false, eng::TextHAlignment::Left, "Arial", kFontSize));
        ASSERT_TRUE(textImageOf(reference.get(), plain));
        ASSERT_EQ(styled.width, plain.width);
        ASSERT_EQ(styled.height, plain.height);
        int full = 0, matching = 0, tinted = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                const Rgba cover = plain.at(x, y);
                if (cover[3] == 0) {
                    // Premultiplied and transparent: no white box.
                    ASSERT_EQ(styled.at(x, y), (Rgba{0, 0, 0, 0})) << x << "," << y;
                    continue;
                }
                if (cover[3] != 255) continue;
                ++full;
                std::array<float, 4> colour{255, 255, 255, 255};
                for (const MaskPlacement& mask : masks) {
                    std::array<float, 4> m;
                    if (!mask.colourAt(x + 0.5f, y + 0.5f, m)) continue;
                    for (int c = 0; c < 4; ++c) colour[c] *= m[c] / 255;
                }
                const Rgba expected{int(std::lround(colour[0])), int(std::lround(colour[1])),
                                    int(std::lround(colour[2])), int(std::lround(colour[3]))};
                if (testsupport::near(styled.at(x, y), expected, 10)) ++matching;
                if (!testsupport::near(expected, kWhite, 40)) ++tinted;
            }
        ASSERT_GT(full, 100);
        EXPECT_GE(matching, full * 97 / 100) << matching << " of " << full << " fully covered pixels match";
        EXPECT_GE(tinted, minimumTinted) << "the masks must lie over the text";
    }

    eng::Scene* scene = nullptr;
};

MaskPlacement wholePicture(const Picture& picture) {
    MaskPlacement mask;
    mask.sample = [&picture](float u, float v) { return picture.sample(u, v); };
    mask.w = static_cast<float>(picture.width), mask.h = static_cast<float>(picture.height);
    return mask;
}

// --- the mask styles ------------------------------------------------------------------------------

struct MaskCase {
    const char* name;
    int type;
    int ticks;
    const char* picture;
    // The masks after the ticks, for a text image of tw × th.
    std::function<std::vector<MaskPlacement>(const Picture&, int tw, int th, int ticks)> masks;
};

std::vector<MaskPlacement> flowMasks(const Picture& p, int tw, int th, int n, bool leftToRight) {
    MaskPlacement first = wholePicture(p), second = wholePicture(p);
    const float k = th / first.h, mw = first.w;
    first.scaleY = second.scaleY = k;
    first.y = second.y = th * 0.5f;
    // No wrap within the ticks used here: each tick moves both masks 10 points.
    if (leftToRight) {
        first.x = -mw * 0.5f + 10 * n, second.x = -mw * 1.5f + 10 * n;
    } else {
        first.x = mw * 0.5f + tw - 10 * n, second.x = mw * 1.5f + tw - 10 * n;
    }
    return {first, second};
}

const MaskCase kMaskCases[] = {
    {"colorchange", kLabelColorChange, 2, "lwp/colorchange.png",
     [](const Picture& p, int tw, int th, int n) {
         MaskPlacement band = wholePicture(p);
         const int index = (3 + n) % 4;  // plain (3), then 0, 1, 2
         band.v0 = index * p.height / 3.0f, band.h = p.height / 3.0f;
         band.scaleX = tw / band.w, band.scaleY = th / band.h;
         band.x = tw * 0.5f, band.y = th * 0.5f;
         return std::vector<MaskPlacement>{band};
     }},
    {"leftcolorflowchange", kLabelLeftColorFlowChange, 14, "lwp/leftcolorflowchange.png",
     [](const Picture& p, int tw, int th, int n) { return flowMasks(p, tw, th, n, true); }},
    {"rightcolorflowchange", kLabelRightColorFlowChange, 14, "lwp/rightcolorflowchange.png",
     [](const Picture& p, int tw, int th, int n) { return flowMasks(p, tw, th, n, false); }},
    {"colorleftflow", kLabelColorLeftFlow, 10, "lwp/colorleftflow.png",
     [](const Picture& p, int tw, int th, int n) { return flowMasks(p, tw, th, n, true); }},
    {"colorrightflow", kLabelColorRightFlow, 10, "lwp/colorrightflow.png",
     [](const Picture& p, int tw, int th, int n) { return flowMasks(p, tw, th, n, false); }},
    {"doublesideflow", kLabelDoubleSideFlow, 7, "lwp/doublesideflow.png",
     [](const Picture& p, int tw, int th, int n) {
         MaskPlacement first = wholePicture(p), second = wholePicture(p);
         first.w = second.w = 80, first.h = second.h = 128, second.u0 = 80;
         const float k = th / 128.0f;
         const int mw = static_cast<int>(k * 80);
         first.scaleY = second.scaleY = k;
         first.y = second.y = th * 0.5f;
         first.x = -mw * 0.5f + 10 * n, second.x = mw * 0.5f + tw - 10 * n;
         return std::vector<MaskPlacement>{first, second};
     }},
    {"opacitymask", kLabelOpacityMask, 9, "lwp/opacitymask.png",
     [](const Picture& p, int tw, int th, int n) {
         MaskPlacement mask = wholePicture(p);
         mask.anchorY = 0, mask.scaleX = tw / mask.w;
         mask.x = tw * 0.5f, mask.y = static_cast<float>(th - 8 * n);
         return std::vector<MaskPlacement>{mask};
     }},
    {"colormask", kLabelColorMask, 3, "lwp/colormask.png",
     [](const Picture& p, int tw, int th, int n) {
         // The strip: tiles from the top, every odd one turned by 180°.
         const float tileW = static_cast<float>(p.width), tileH = static_cast<float>(p.height);
         MaskPlacement strip;
         strip.sample = [&p, tileW, tileH](float u, float v) {
             const int tile = static_cast<int>(v / tileH);
             const float t = v - tile * tileH;
             return tile % 2 == 0 ? p.sample(u, t) : p.sample(tileW - u, tileH - t);
         };
         strip.w = tileW, strip.h = th + tileH;
         strip.anchorY = 1, strip.scaleX = tw / tileW;
         strip.x = tw * 0.5f, strip.y = static_cast<float>(th + 8 * n);  // moving up, not yet turned
         return std::vector<MaskPlacement>{strip};
     }},
    {"pinktransform", kLabelPinkTransform, 1, "lwp/pinktransform.png",
     [](const Picture& p, int tw, int th, int n) {
         MaskPlacement wheel = wholePicture(p);
         wheel.x = tw * 0.5f, wheel.y = th * 0.5f, wheel.degrees = static_cast<float>(30 * n % 360);
         return std::vector<MaskPlacement>{wheel};
     }},
    {"rainbowrotation", kLabelRainbowRotation, 2, "lwp/rainbowrotation.png",
     [](const Picture& p, int tw, int th, int n) {
         MaskPlacement wheel = wholePicture(p);
         wheel.x = tw * 0.5f, wheel.y = th * 0.5f, wheel.degrees = static_cast<float>(-30 * n % 360);
         return std::vector<MaskPlacement>{wheel};
     }},
};

class MaskStyleRender : public LabelRender, public testing::WithParamInterface<MaskCase> {};

TEST_P(MaskStyleRender, MasksStandWhereTheTicksPutThem) {
    const MaskCase& row = GetParam();
    Picture picture;
    ASSERT_TRUE(picture.load(row.picture)) << row.picture;
    CLabelBase* latin = add(row.type, kLatin, kLatinAt);
    CLabelBase* chinese = add(row.type, kChinese, kChineseAt);
    ASSERT_TRUE(latin && chinese);
    for (int i = 0; i < row.ticks; ++i) step(latin->getAnimationInterval());
    const auto pixels = frame();

    for (CLabelBase* label : {latin, chinese}) {
        const char* text = label == latin ? kLatin : kChinese;
        expectMaskedText(label, text,
                         row.masks(picture, label->getTextWidth(), label->getTextHeight(), row.ticks), 20);
        // On screen the text image's corners show the background: the transparent clear is
        // premultiplied, so nothing white is blended around the text.
        const eng::Vec2 p = label->getPosition();
        const int left = static_cast<int>(p.x - label->getTextWidth() / 2.0f) + 1;
        const int bottom = static_cast<int>(p.y - label->getTextHeight() / 2.0f) + 1;
        EXPECT_EQ(screen(pixels, left, bottom), kBackground) << text;
    }
    EXPECT_TRUE(
        testsupport::matchesReference(pixels, kWidth, kHeight, std::string("text_") + row.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Styles, MaskStyleRender, testing::ValuesIn(kMaskCases),
                         [](const testing::TestParamInfo<MaskCase>& info) {
                             return std::string(info.param.name);
                         });

// --- plain, fading and the action styles ------------------------------------------------------------

// Ink of the frame (pixels that differ from the background), with coverage weights.
struct Ink {
    double weight = 0, cx = 0, cy = 0, xx = 0, yy = 0, xy = 0;
    int left = kWidth, right = -1, bottom = kHeight, top = -1;
    double axisDegrees() const { return 0.5 * std::atan2(2 * xy, xx - yy) * 180 / M_PI; }
};

Ink inkOf(const std::vector<uint8_t>& pixels, int fromX, int toX) {
    Ink ink;
    std::vector<std::array<double, 3>> points;
    for (int y = 0; y < kHeight; ++y)
        for (int x = fromX; x < toX; ++x) {
            const Rgba p = testsupport::pixelAt(pixels, kWidth, x, kHeight - 1 - y);
            const double w = (p[0] + p[1]) / 510.0;  // the background has no red or green
            if (w < 0.1) continue;
            points.push_back({double(x), double(y), w});
            ink.weight += w, ink.cx += w * x, ink.cy += w * y;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
        }
    if (ink.weight == 0) return ink;
    ink.cx /= ink.weight, ink.cy /= ink.weight;
    for (const auto& [x, y, w] : points) {
        ink.xx += w * (x - ink.cx) * (x - ink.cx);
        ink.yy += w * (y - ink.cy) * (y - ink.cy);
        ink.xy += w * (x - ink.cx) * (y - ink.cy);
    }
    return ink;
}

TEST_F(LabelRender, PlainTextIsTheTextAlone) {
    CLabelBase* latin = add(kLabelPlainText, kLatin, kLatinAt);
    CLabelBase* chinese = add(kLabelPlainText, kChinese, kChineseAt);
    ASSERT_TRUE(latin && chinese);
    step(1);
    const auto pixels = frame();
    for (CLabelBase* label : {latin, chinese})
        expectMaskedText(label, label == latin ? kLatin : kChinese, {}, 0);
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "text_plain.png"));
}

TEST_F(LabelRender, FadeAfterTwentyTicksShowsOpacity150) {
    CLabelBase* latin = add(kLabelFadeChange, kLatin, kLatinAt);
    CLabelBase* chinese = add(kLabelFadeChange, kChinese, kChineseAt);
    ASSERT_TRUE(latin && chinese);
    for (int i = 0; i < 20; ++i) step(latin->getAnimationInterval());
    const auto pixels = frame();
    const int opacity = 250 - 5 * 20;
    for (CLabelBase* label : {latin, chinese}) {
        TextImage image;
        ASSERT_TRUE(textImageOf(label, image));
        int brightest = 0, transparent = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Rgba p = image.at(x, y);
                EXPECT_LE(p[3], opacity + 1);
                EXPECT_EQ(p[0], p[3]);  // premultiplied white
                brightest = std::max(brightest, p[3]);
                if (p[3] == 0) ++transparent;
            }
        EXPECT_NEAR(brightest, opacity, 1);
        EXPECT_GT(transparent, 0);
    }
    // Full coverage over the background: 150/255 of white plus the rest of the background.
    const Ink ink = inkOf(pixels, 0, kWidth);
    ASSERT_GT(ink.weight, 100);
    EXPECT_TRUE(testsupport::matchesReference(pixels, kWidth, kHeight, "text_fadechange.png"));
}

struct ActionCase {
    const char* name;
    int type;
    float seconds;
    // Where the action stands then: points up, degrees clockwise or the scale.
    double expected;
};

class ActionStyleRender : public LabelRender, public testing::WithParamInterface<ActionCase> {};

TEST_P(ActionStyleRender, LabelMovedTurnedOrScaledAsTheActionsSay) {
    const ActionCase& row = GetParam();
    // Side by side, so that the moves keep each label in its own half of the frame.
    const eng::Vec2 latinAt{120, 80}, chineseAt{360, 80};
    // The same texts plain, for the shape at rest.
    CLabelBase* latin = add(kLabelPlainText, kLatin, latinAt);
    CLabelBase* chinese = add(kLabelPlainText, kChinese, chineseAt);
    ASSERT_TRUE(latin && chinese);
    const auto rest = frame();
    latin->removeFromParent();
    chinese->removeFromParent();
    latin = add(row.type, kLatin, latinAt);
    chinese = add(row.type, kChinese, chineseAt);
    ASSERT_TRUE(latin && chinese);
    step(row.seconds);
    const auto pixels = frame();

    for (int half = 0; half < 2; ++half) {
        SCOPED_TRACE(half);
        const int fromX = half * kWidth / 2, toX = fromX + kWidth / 2;
        const Ink before = inkOf(rest, fromX, toX), after = inkOf(pixels, fromX, toX);
        ASSERT_GT(before.weight, 100);
        switch (row.type) {
            case kLabelPositionChange:
                EXPECT_NEAR(after.cy - before.cy, row.expected, 0.6);
                EXPECT_NEAR(after.cx, before.cx, 0.3);
                EXPECT_NEAR(after.weight, before.weight, before.weight * 0.01);
                break;
            case kLabelRotateChange:  // clockwise: the text's axis tilts down
                EXPECT_NEAR(after.axisDegrees() - before.axisDegrees(), -row.expected, 1.5);
                break;
            case kLabelScaleChange: {
                const double scale = row.expected;
                EXPECT_NEAR(after.right - after.left, (before.right - before.left) * scale, 3);
                EXPECT_NEAR(after.cx, before.cx, 1.5);
                EXPECT_NEAR(after.cy, before.cy, 1.5);
                break;
            }
            default:
                FAIL();
        }
    }
    EXPECT_TRUE(
        testsupport::matchesReference(pixels, kWidth, kHeight, std::string("text_") + row.name + ".png"));
}

// One second with the factory's 0.8 s: a quarter into the second step of each sequence (down
// from +60, back from +35°, up from 0.2), and the scale label's inner label shows band 0.
const ActionCase kActionCases[] = {
    {"positionchange", kLabelPositionChange, 1.0f, 60 - 60 * 0.25},
    {"rotatechange", kLabelRotateChange, 1.0f, 35 - 35 * 0.25},
    {"scalechange", kLabelScaleChange, 1.0f, 0.2 + 0.8 * 0.25},
};

INSTANTIATE_TEST_SUITE_P(Styles, ActionStyleRender, testing::ValuesIn(kActionCases),
                         [](const testing::TestParamInfo<ActionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
