/*
 * Moves the whole node with engine actions, so the text child never has to be redrawn for the bob.
 * initWithString makes that child, and each setter changes it and ends in updateLabel, which
 * passes its new size to setTextSize. startAnimation records basePosition and stopAnimation
 * returns to it, so the two are called in turn.
 */
#include "core/text/CPositionChangeLabel.h"

#include "core/text/CEffectAdapter.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/LabelTTF.h"

CPositionChangeLabel::CPositionChangeLabel(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelPositionChange;
}

CPositionChangeLabel::~CPositionChangeLabel() = default;

CPositionChangeLabel* CPositionChangeLabel::create(const std::string& text, bool touchable,
                                                   const std::string& fontName, float fontSize,
                                                   const eng::Size& dimensions,
                                                   eng::TextHAlignment alignment) {
    return finishCreate(new CPositionChangeLabel(touchable), text, fontName, fontSize, dimensions, alignment);
}

bool CPositionChangeLabel::initWithString(const std::string& string, const std::string& name, float size,
                                          const eng::Size& dimensions, eng::TextHAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    textLabel = addTextChild(string, name, size, dimensions, alignment);
    if (!textLabel) return false;
    updateLabel();
    return true;
}

void CPositionChangeLabel::updateLabel() {
    if (!textLabel) return;
    setTextSize(textLabel->getContentSize());
}

bool CPositionChangeLabel::setMask(const std::string&) {
    return true;
}

void CPositionChangeLabel::setFontSize(float size) {
    if (!textLabel) return;
    // The dimensions are worked out from the scaled size, the one the label is given, so that box
    // and glyphs agree.
    const float scaled = CEffectAdapter::AnalysisFontsize(size);
    const eng::Size dimensions = CEffectAdapter::AnalysisDimensions(text, fontName, scaled);
    textLabel->setFontSize(scaled);
    textLabel->setDimensions(dimensions);
    updateLabel();
}

void CPositionChangeLabel::setString(const std::string& string) {
    if (!textLabel) return;
    const eng::Size dimensions = CEffectAdapter::AnalysisDimensions(string, fontName, fontSize);
    textLabel->setString(string);
    textLabel->setDimensions(dimensions);
    updateLabel();
}

void CPositionChangeLabel::setFontName(const std::string& name) {
    if (!textLabel) return;
    const eng::Size dimensions = CEffectAdapter::AnalysisDimensions(text, name, fontSize);
    textLabel->setFontName(name);
    textLabel->setDimensions(dimensions);
    updateLabel();
}

void CPositionChangeLabel::startAnimation() {
    // Read before the action runs; a second start in mid-bob would record a raised position as the
    // base.
    basePosition = getPosition();
    // MoveBy is relative, so the rise and its reverse cancel out and the loop does not drift. With
    // an interval of 0.5 s the label is 30 points up after 0.25 s and back at its base after 1 s.
    eng::MoveBy* rise = eng::MoveBy::create(animationInterval, eng::Vec2{0, kRise});
    eng::ActionInterval* back = rise->reverse();
    runAction(eng::RepeatForever::create(eng::Sequence::create(rise, back)));
}

void CPositionChangeLabel::stopAnimation() {
    // Ends every action on this node, not just the bob, and can leave it up to 60 points high,
    // hence the reset below.
    stopAllActions();
    setPosition(basePosition);
}
