#include "core/widgets/QMWeather.h"

#include "core/services/CHostServices.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace {
constexpr const char* kTag = "QMWeather";
}

QMWeather* QMWeather::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* weather = new QMWeather();
    if (!weather->initWithString(text, fontName, fontSize, eng::Size{}, eng::TextHAlignment::Center,
                                 eng::TextVAlignment::Top)) {
        // Not yet in the autorelease pool at this point, so a label that failed to initialise is
        // deleted directly.
        delete weather;
        return nullptr;
    }
    weather->autorelease();
    return weather;
}

QMWeather::~QMWeather() = default;

eng::Rect QMWeather::rect() const {
    // A fixed box, whatever the text's size: x from −200 to 200 and y from −40 to 40 around the
    // anchor point.
    return eng::Rect{-kBoxWidth / 2, -kBoxHeight / 2, kBoxWidth, kBoxHeight};
}

bool QMWeather::contaionsTouchLocation(eng::Touch* touch) const {
    if (!touch) return false;
    const eng::Vec2 point = convertToNodeSpaceAR(touch->getLocation());
    const eng::Rect r = rect();
    // The edges count as inside, so a touch at exactly (200, 40) is a hit.
    return point.x >= r.origin.x && point.x <= r.origin.x + r.size.width && point.y >= r.origin.y &&
           point.y <= r.origin.y + r.size.height;
}

void QMWeather::openDialog() {
    CHostServices::lockScreenAction("openDialog");
}

void QMWeather::onEnter() {
    eng::LabelTTF::onEnter();
    removeAllChildren();
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void QMWeather::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::LabelTTF::onExit();
}

bool QMWeather::onTouchBegan(eng::Touch* touch) {
    if (!contaionsTouchLocation(touch)) return false;
    ENG_LOG_DEBUG(kTag, "weather tapped");
    openDialog();
    return true;
}

void QMWeather::onTouchMoved(eng::Touch*) {}

void QMWeather::onTouchEnded(eng::Touch*) {}

void QMWeather::touchDelegateRetain() {
    retain();
}

void QMWeather::touchDelegateRelease() {
    release();
}
