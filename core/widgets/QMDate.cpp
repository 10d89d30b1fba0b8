/*
 * Shows a band with the weekday and date, and opens a host dialog when it is tapped. Entering the
 * stage builds the band and label anew, registers for touches and schedules the text refresh;
 * leaving it drops the registration and lets the dialog open again. A poll function tells the
 * scheduler how long the text will stay the same. The hit test works from the band size stored on
 * entry.
 */
#include "core/widgets/QMDate.h"

#include "core/services/CHostServices.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"

#include <cstdio>

namespace {

constexpr const char* kTag = "QMDate";
constexpr const char* kUpdateKey = "QMDate::onUpdate";
constexpr uint8_t kBandOpacity = 125;
// A day as the local clock counts it; a daylight-saving day only shortens the quiet time.
constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr const char* kFontName = "Arial";
constexpr float kFontSize = 25;
constexpr float kLabelX = 12;
constexpr float kLabelY = 40;
constexpr const char* kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

}  // namespace

QMDate* QMDate::create() {
    auto* date = new QMDate();
    date->m_bDialogOpened = false;
    date->autorelease();
    return date;
}

QMDate::~QMDate() = default;

const char* QMDate::weekdayName(int weekday) {
    if (weekday < 0 || weekday > 6) return "";
    return kWeekdays[weekday];
}

// tm_mon counts from 0 and tm_wday from Sunday, so tm_wday 3, tm_mon 4 and tm_mday 9 read "周三
// 5月9日".
std::string QMDate::dateText(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "周%s %d月%d日", weekdayName(time.tm_wday), time.tm_mon + 1,
                  time.tm_mday);
    return text;
}

// Just after midnight the label may still show yesterday, so 0 is returned for the length of one
// refresh. With a refresh of 1 s, 86399.5 s left gives 0, while 3600 s left gives 3600.
double QMDate::secondsUntilDateChanges(float refreshSeconds) {
    const double left = eng::TimeOfDay::secondsToNextDay();
    return left > kSecondsPerDay - refreshSeconds ? 0.0 : left;
}

// Centred on the origin, to suit the anchor-relative point of the hit test: a band 480 wide spans
// x from -240 to 240.
eng::Rect QMDate::rect() const {
    return eng::Rect{-m_fBandWidth / 2, -m_fBandHeight / 2, m_fBandWidth, m_fBandHeight};
}

bool QMDate::contaionsTouchLocation(eng::Touch* touch) const {
    if (!touch) return false;
    const eng::Vec2 point = convertToNodeSpaceAR(touch->getLocation());
    const eng::Rect r = rect();
    return point.x >= r.origin.x && point.x <= r.origin.x + r.size.width && point.y >= r.origin.y &&
           point.y <= r.origin.y + r.size.height;
}

void QMDate::openDialog() {
    // One dialog per stay on stage: once set, the flag holds until onExit clears it.
    if (m_bDialogOpened) return;
    CHostServices::vantorOpenDialog();
    m_bDialogOpened = true;
}

eng::String* QMDate::getCurrentTime() {
    const std::string text = dateText(eng::TimeOfDay::localNow());
    ENG_LOG_DEBUG(kTag, "date %s", text.c_str());
    return eng::String::create(text);
}

void QMDate::onUpdate(float) {
    if (m_pLabel) m_pLabel->setString(getCurrentTime()->getString());
}

void QMDate::onEnter() {
    eng::Node::onEnter();
    // The node can enter more than once; without this each entry would stack another band on the
    // last.
    removeAllChildren();
    m_pLabel = nullptr;
    m_fBandWidth = eng::Director::getInstance()->getVisibleSize().width;
    m_fBandHeight = kBandHeight;
    setContentSize(eng::Size{m_fBandWidth, m_fBandHeight});
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);

    eng::LayerColor* band =
        eng::LayerColor::create(eng::Color4B{0, 0, 0, kBandOpacity}, m_fBandWidth, kBandHeight);
    if (band) addChild(band);
    m_pLabel = eng::LabelTTF::create(getCurrentTime()->getString(), kFontName, kFontSize);
    if (m_pLabel && band) {
        m_pLabel->setPosition(eng::Vec2{kLabelX, kLabelY});
        m_pLabel->setAnchorPoint(eng::Vec2{0, 0});
        band->addChild(m_pLabel.get());
    }
    schedule(
        kUpdateKey, [this](float dt) { onUpdate(dt); }, kRefreshSeconds);
    setSchedulePoll(kUpdateKey, [] { return secondsUntilDateChanges(kRefreshSeconds); });
}

void QMDate::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::Node::onExit();
    m_bDialogOpened = false;
}

bool QMDate::onTouchBegan(eng::Touch* touch) {
    if (!contaionsTouchLocation(touch)) return false;
    openDialog();
    // The tap is claimed even when the dialog was already opened.
    return true;
}

void QMDate::onTouchMoved(eng::Touch*) {}

void QMDate::onTouchEnded(eng::Touch*) {}

void QMDate::touchDelegateRetain() {
    retain();
}

void QMDate::touchDelegateRelease() {
    release();
}
