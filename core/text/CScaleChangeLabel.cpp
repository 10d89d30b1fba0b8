/*
 * Runs two animations at once: this node scales through engine actions while the colour-change
 * label inside it runs its own. Text, font and size changes go to the inner label first, then into
 * this label's fields, and updateLabel takes over the inner size. Starting and stopping must reach
 * both labels, as the actions here belong to the outer node alone.
 */
#include "core/text/CScaleChangeLabel.h"

#include "core/text/CColorChangeLabel.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

CScaleChangeLabel::CScaleChangeLabel(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelScaleChange;
}

CScaleChangeLabel::~CScaleChangeLabel() = default;

CScaleChangeLabel* CScaleChangeLabel::create(const std::string& text, bool touchable,
                                             const std::string& fontName, float fontSize,
                                             const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CScaleChangeLabel(touchable), text, fontName, fontSize, dimensions, alignment);
}

bool CScaleChangeLabel::initWithString(const std::string& string, const std::string& name, float size,
                                       const eng::Size& dimensions, eng::TextHAlignment alignment) {
    if (!eng::Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // The outer label is the one that is dragged: an inner label taking touches would compare
    // them with its position inside this one and report that position to the host.
    CColorChangeLabel* inner = CColorChangeLabel::create(string, false, name, size, dimensions, alignment);
    // Failing here leaves innerLabel null, which the other methods check before they use it.
    if (!inner) return false;
    innerLabel = inner;
    inner->setPosition(eng::Vec2{0, 0});
    inner->setMask(kInnerMask);
    addChild(inner);
    updateLabel();
    return true;
}

// The size is the inner label's unscaled content size, so the pulse does not alter it.
void CScaleChangeLabel::updateLabel() {
    if (!innerLabel) return;
    setTextSize(innerLabel->getContentSize());
}

bool CScaleChangeLabel::setMask(const std::string&) {
    return true;
}

void CScaleChangeLabel::setFontSize(float size) {
    if (!innerLabel) return;
    innerLabel->setFontSize(size);
    fontSize = size;
    updateLabel();
}

void CScaleChangeLabel::setString(const std::string& string) {
    if (!innerLabel) return;
    innerLabel->setString(string);
    text = string;
    updateLabel();
}

void CScaleChangeLabel::setFontName(const std::string& name) {
    if (!innerLabel) return;
    innerLabel->setFontName(name);
    fontName = name;
    updateLabel();
}

void CScaleChangeLabel::startAnimation() {
    basePosition = getPosition();
    if (innerLabel) {
        // Passed on before the inner start, so that both run at the same interval; a value set on
        // this label later reaches the inner one at the next start.
        innerLabel->setAnimationInterval(animationInterval);
        innerLabel->startAnimation();
    }
    // ScaleTo aims at absolute scales, so each loop ends at exactly 1. With an interval of 0.5 s
    // the scale is 0.6 after 0.25 s, 0.2 after 0.5 s and 1 again after 1 s.
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(animationInterval, kSmallest), eng::ScaleTo::create(animationInterval, 1))));
}

void CScaleChangeLabel::stopAnimation() {
    stopAllActions();
    // stopAllActions covers this node only, so the inner label has to be stopped by itself.
    if (innerLabel) innerLabel->stopAnimation();
    setPosition(basePosition);
    setScale(1);
}
