#include "core/text/CFadeChangeLabel.h"

#include "engine/nodes/LabelTTF.h"

#include <algorithm>

CFadeChangeLabel::CFadeChangeLabel(bool touchable) : CLabelBase(touchable) {
    labelType = kLabelFadeChange;
}

CFadeChangeLabel::~CFadeChangeLabel() = default;

CFadeChangeLabel* CFadeChangeLabel::create(const std::string& text, bool touchable,
                                           const std::string& fontName, float fontSize,
                                           const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return finishCreate(new CFadeChangeLabel(touchable), text, fontName, fontSize, dimensions, alignment);
}

// This style uses no mask: the name is ignored and success is reported.
bool CFadeChangeLabel::setMask(const std::string&) {
    return true;
}

void CFadeChangeLabel::startAnimation() {
    // stopAnimation returns the label to this position; it is taken afresh after each pause.
    basePosition = getPosition();
    schedule(
        kTimerKey, [this](float dt) { execAnimation(dt); }, animationInterval);
}

void CFadeChangeLabel::stopAnimation() {
    unschedule(kTimerKey);
    setPosition(basePosition);
    if (ttfLabel) ttfLabel->setOpacity(static_cast<uint8_t>(kStartOpacity));
    updateLabel();
}

void CFadeChangeLabel::execSleep(float seconds) {
    stopAnimation();
    scheduleOnce(
        kSleepKey, [this](float dt) { stopSleep(dt); }, seconds);
}

void CFadeChangeLabel::stopSleep(float) {
    startAnimation();
}

void CFadeChangeLabel::execAnimation(float) {
    if (!ttfLabel) return;
    if (fadingIn) {
        opacity += kStep;
        if (opacity > kTopOpacity) {
            // Turned round before the pause, so the first tick after it fades the other way.
            fadingIn = false;
            execSleep(animationInterval * kPauseIntervals);
        }
    } else {
        opacity -= kStep;
        if (opacity <= 0) {
            fadingIn = true;
            execSleep(animationInterval * kPauseIntervals);
        }
    }
    // This also runs after execSleep, whose stopAnimation has just set kStartOpacity, so the pause
    // shows the end value of the fade. The clamp is needed because opacity may overshoot: -5 cast
    // straight to uint8_t would show as 251.
    ttfLabel->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
    updateLabel();
}
