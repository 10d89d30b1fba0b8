#include "core/widgets/QMNewDate.h"

#include "core/services/Layout.h"
#include "core/widgets/QMDate.h"
#include "engine/TimeOfDay.h"
#include "engine/nodes/LabelTTF.h"

#include <cstdio>

namespace {

constexpr const char* kUpdateKey = "QMNewDate::onUpdate";
constexpr float kContentWidth = 85;
constexpr float kContentHeight = 50;
constexpr const char* kFontName = "Arial";
constexpr float kFontSize = 60;
constexpr std::size_t kTextCapacity = 64;

// Taking the array by reference keeps its size, so sizeof below yields 64 and not the size of a
// pointer.
void writeDateText(const std::tm& time, char (&text)[kTextCapacity]) {
    // Month 0, day 5, weekday 1 gives "1月5日  周一".
    std::snprintf(text, sizeof text, "%d月%d日  周%s", time.tm_mon + 1, time.tm_mday,
                  QMDate::weekdayName(time.tm_wday));
}

}  // namespace

QMNewDate* QMNewDate::create() {
    auto* date = new QMNewDate();
    date->autorelease();
    return date;
}

QMNewDate::~QMNewDate() = default;

std::string QMNewDate::dateText(const std::tm& time) {
    char text[kTextCapacity];
    writeDateText(time, text);
    return text;
}

eng::String* QMNewDate::getCurrentTime() {
    return eng::String::create(dateText(eng::TimeOfDay::localNow()));
}

void QMNewDate::onUpdate(float) {
    // The label may be null if onEnter failed to create it; the timer runs all the same.
    if (!m_pLabel) return;
    // Built on the stack and compared first: a refresh within the same day allocates nothing.
    char text[kTextCapacity];
    writeDateText(eng::TimeOfDay::localNow(), text);
    if (m_pLabel->getString() != text) m_pLabel->setString(text);
}

void QMNewDate::onEnter() {
    eng::Node::onEnter();
    removeAllChildren();
    setContentSize(eng::Size{kContentWidth, kContentHeight});
    m_pLabel = eng::LabelTTF::create(getCurrentTime()->getString(), kFontName, kFontSize);
    if (m_pLabel) {
        m_pLabel->setPosition(eng::Vec2{0, 0});
        m_pLabel->setScale(scale1080And1920R());
        m_pLabel->setAnchorPoint(eng::Vec2{0, 0});
        addChild(m_pLabel.get());
    }
    schedule(
        kUpdateKey, [this](float dt) { onUpdate(dt); }, kRefreshSeconds);
    // The interval passed here must match the one scheduled above, because the margin after
    // midnight is derived from it.
    setSchedulePoll(kUpdateKey, [] { return QMDate::secondsUntilDateChanges(kRefreshSeconds); });
}

void QMNewDate::onExit() {
    eng::Node::onExit();
}
