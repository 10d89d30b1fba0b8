/*
 * Turns fractions and design sizes into node positions and scales. The point helpers first compute
 * a point whose y grows with the fraction, then flip it in toUI, so that fraction 0 ends at the
 * top in a space whose y points up. The scale helpers compare the width and height ratios and
 * differ in which one they pick. handleSpriteScale joins the two sides: the scaled size decides
 * which point is used.
 */
#include "core/services/Layout.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "engine/platform/GLView.h"

#include <cmath>

namespace {

constexpr const char* kTag = "Layout";

// GL coordinates (origin bottom-left) to UI coordinates (origin top-left).
eng::Vec2 toUI(eng::Vec2 glPoint) {
    float windowHeight = eng::Director::getInstance()->getWinSize().height;
    return {glPoint.x, windowHeight - glPoint.y};
}

// The larger / smaller of two ratios; a tie gives the second.
float larger(float first, float second) {
    return first > second ? first : second;
}
float smaller(float first, float second) {
    return first < second ? first : second;
}

}  // namespace

eng::Vec2 qmp(float fx, float fy) {
    auto* director = eng::Director::getInstance();
    eng::Size visible = director->getVisibleSize();
    eng::Vec2 origin = director->getVisibleOrigin();
    // On a 1080 x 1920 window that is visible in full, (0.5, 0.25) gives (540, 480) before the
    // flip and (540, 1440) after it. fma rounds once instead of after both the product and the
    // sum.
    return toUI({std::fma(visible.width, fx, origin.x), std::fma(visible.height, fy, origin.y)});
}

eng::Vec2 qmp(float fx, float fy, float, float) {
    auto* director = eng::Director::getInstance();
    eng::Size visible = director->getVisibleSize();
    eng::Vec2 origin = director->getVisibleOrigin();
    // The same fma form as above, so that both overloads give identical results.
    eng::Vec2 glPoint{std::fma(visible.width, fx, origin.x), std::fma(visible.height, fy, origin.y)};
    eng::Vec2 result = toUI(glPoint);
    ENG_LOG_DEBUG(kTag, "qmp origin %f, %f", origin.x, origin.y);
    ENG_LOG_DEBUG(kTag, "qmp visible size %f, %f", visible.width, visible.height);
    ENG_LOG_DEBUG(kTag, "qmp gl point %f, %f", glPoint.x, glPoint.y);
    ENG_LOG_DEBUG(kTag, "qmp result %f, %f", result.x, result.y);
    return result;
}

eng::Vec2 qmpCenter() {
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    return toUI({visible.width * 0.5f, visible.height * 0.5f});
}

eng::Vec2 qmpInWinSize(float fx, float fy) {
    eng::Size frame;
    // Without a GL view the size stays as default-constructed.
    if (auto* view = eng::Director::getInstance()->getOpenGLView()) frame = view->getFrameSize();
    return toUI({fx * frame.width, fy * frame.height});
}

float scale720And1280R() {
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The larger ratio makes the design cover the area: 1080 x 2400 gives 1.5 and 1.875, so 1.875,
    // and the width overflows.
    return larger(visible.width / 720.0f, visible.height / 1280.0f);
}

float scale1080And1920R() {
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    return larger(visible.width / 1080.0f, visible.height / 1920.0f);
}

float scaleMaxR(float designWidth, float designHeight) {
    // A size of 0 would make the ratio infinite or undefined; 1 leaves the node as it is.
    if (designWidth == 0 || designHeight == 0) return 1;
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    ENG_LOG_DEBUG(kTag, "scaleMaxR visible %f x %f", visible.width, visible.height);
    ENG_LOG_DEBUG(kTag, "scaleMaxR design %f x %f", designWidth, designHeight);
    return larger(visible.width / designWidth, visible.height / designHeight);
}

float scaleMinR(float designWidth, float designHeight) {
    if (designWidth == 0 || designHeight == 0) return 1;
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    ENG_LOG_DEBUG(kTag, "scaleMinR visible %f x %f", visible.width, visible.height);
    ENG_LOG_DEBUG(kTag, "scaleMinR design %f x %f", designWidth, designHeight);
    // The smaller ratio keeps the whole design inside: 540 x 1280 on 1080 x 1920 gives 2 and 1.5,
    // so 1.5, where scaleMaxR gives 2.
    return smaller(visible.width / designWidth, visible.height / designHeight);
}

float scaleWidth(float designWidth) {
    if (designWidth == 0) return 1;
    return eng::Director::getInstance()->getVisibleSize().width / designWidth;
}

float scaleHeight(float designHeight) {
    if (designHeight == 0) return 1;
    return eng::Director::getInstance()->getVisibleSize().height / designHeight;
}

float scalePerfect(float designWidth, float designHeight) {
    float cover = scaleMaxR(designWidth, designHeight);
    float fit = scaleMinR(designWidth, designHeight);
    // On 1080 x 1920 a 720 x 1280 design is enlarged by 1.5. A 2160 x 2400 one has ratios 0.5 and
    // 0.8; as 0.8 is below 1, it shrinks by 0.5 to fit.
    float result = cover >= 1 ? cover : fit;
    ENG_LOG_DEBUG(kTag, "scalePerfect max %f min %f -> %f", cover, fit, result);
    return result;
}

// For "a,,b" with "," the pieces are "a" and "b": the search for a start skips both commas. With
// no delimiters the whole text is one piece.
eng::Array* splitByChar(const std::string& text, const std::string& delimiters) {
    auto* pieces = eng::Array::create();
    std::size_t start = 0;
    while (start < text.size()) {
        start = text.find_first_not_of(delimiters, start);
        // Only delimiters are left, so a trailing one adds no piece.
        if (start == std::string::npos) break;
        std::size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) end = text.size();
        pieces->addObject(eng::String::create(std::string_view(text).substr(start, end - start)));
        // end lies past start, as the character at start is no delimiter, so each round moves on.
        start = end;
    }
    return pieces;
}

// The scale is only used to choose the placement; setting it on the sprite is left to the caller.
void handleSpriteScale(float s, eng::Node* sprite, float x, float y) {
    if (!sprite) return;
    eng::Size content = sprite->getContentSize();
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    ENG_LOG_DEBUG(kTag, "handleSpriteScale content %f x %f, scale %f, at %f, %f", content.width,
                  content.height, s, x, y);
    // Reaching the visible size on one axis is enough to be centred, and x and y are then ignored.
    // On 1080 x 1920 a 720 x 1280 sprite goes top-left at scale 1 but is centred at 1.5.
    if (s * content.width < visible.width && s * content.height < visible.height) {
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition(qmp(x, y));
        ENG_LOG_DEBUG(kTag, "handleSpriteScale smaller than the screen: top-left placement");
    } else {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(qmpCenter());
        ENG_LOG_DEBUG(kTag, "handleSpriteScale covers the screen: centred");
    }
}
