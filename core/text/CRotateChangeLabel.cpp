/*
 * Rocks the whole node with a looped sequence of engine rotations, leaving the TTF child itself
 * unturned. The setters change the child first, then store the new value, and call updateLabel
 * last, because only then does the child's content size reflect the change. stopAnimation undoes
 * whatever part of a swing is left.
 */
#include "core/text/CRotateChangeLabel.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"

namespace {
constexpr const char* kTag = "CLabel";
}

CRotateChangeLabel::CRotateChangeLabel(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelRotateChange;
}

CRotateChangeLabel::~CRotateChangeLabel() = default;

CRotateChangeLabel* CRotateChangeLabel::create(const std::string& text, bool touchable,
                                               const std::string& fontName, float fontSize,
                                               const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CRotateChangeLabel(touchable), text, fontName, fontSize, dimensions, alignment);
}

bool CRotateChangeLabel::initWithString(const std::string& string, const std::string& name, float size,
                                        const eng::Size& dimensions, eng::TextHAlignment alignment) {
    // Position and rotation refer to the anchor, so the text rocks about its middle and not about
    // a corner.
    setAnchorPoint({0.5f, 0.5f});
    textLabel = addTextChild(string, name, size, dimensions, alignment);
    if (!textLabel) {
        ENG_LOG_DEBUG(kTag, "#### create rotate change label fail");
        return false;
    }
    updateLabel();
    return true;
}

void CRotateChangeLabel::updateLabel() {
    if (!textLabel) return;
    setTextSize(textLabel->getContentSize());
}

// There is no mask to load, so the path is ignored and success is reported.
bool CRotateChangeLabel::setMask(const std::string&) {
    return true;
}

void CRotateChangeLabel::setFontSize(float size) {
    if (!textLabel) return;
    textLabel->setFontSize(size);
    fontSize = size;
    updateLabel();
}

void CRotateChangeLabel::setString(const std::string& string) {
    if (!textLabel) return;
    textLabel->setString(string);
    text = string;
    updateLabel();
}

void CRotateChangeLabel::setFontName(const std::string& name) {
    if (!textLabel) return;
    textLabel->setFontName(name);
    fontName = name;
    updateLabel();
}

void CRotateChangeLabel::startAnimation() {
    basePosition = getPosition();
    // The four turns add up to zero: 0, 35, 0, -35, 0 degrees. Each loop therefore ends where it
    // began, and with an interval of 0.5 s it takes 2 s. Dropping or changing one turn would make
    // the text creep round.
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateBy::create(animationInterval, kSwing), eng::RotateBy::create(animationInterval, -kSwing),
        eng::RotateBy::create(animationInterval, -kSwing),
        eng::RotateBy::create(animationInterval, kSwing))));
}

void CRotateChangeLabel::stopAnimation() {
    ENG_LOG_DEBUG(kTag, "rotate change label stop");
    stopAllActions();
    setPosition(basePosition);
    // Stopping in mid-swing leaves the node tilted. The angle goes to 0, not to one saved at the
    // start, so a rotation set beforehand is lost.
    setRotation(0);
    ENG_LOG_DEBUG(kTag, "rotate change label stopped");
}
