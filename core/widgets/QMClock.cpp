#include "core/widgets/QMClock.h"

#include "engine/TimeOfDay.h"
#include "engine/nodes/LabelAtlas.h"

#include <cstdio>
#include <limits>

namespace {

constexpr const char* kUpdateKey = "QMClock::onUpdate";
constexpr float kContentWidth = 85;
constexpr float kContentHeight = 90;

}  // namespace

QMClock* QMClock::create() {
    auto* clock = new QMClock();
    clock->m_bAtlasSupplied = false;
    clock->initSpr();
    clock->autorelease();
    return clock;
}

QMClock* QMClock::create(const std::string& picture, int width, int height) {
    auto* clock = new QMClock();
    clock->m_sAtlasPath = picture;
    clock->m_iWidth = width;
    clock->m_iHeight = height;
    clock->m_bAtlasSupplied = true;
    // The time of the build, so the first frame shows it rather than a second of zeros.
    clock->m_pAtlas = eng::LabelAtlas::create(clock->getCurrentTime()->getString(), picture,
                                              width / kResourceCells, height, '0');
    clock->initSpr();
    clock->autorelease();
    return clock;
}

QMClock::~QMClock() = default;

std::string QMClock::timeText(int hour, int minute) {
    char text[32];
    // The four formats pad each field that needs it; with 0–23 and 0–59 this is "%02d:%02d".
    if (hour <= 9 && minute <= 9) {
        std::snprintf(text, sizeof text, "0%d:0%d", hour, minute);
    } else if (hour > 9 && minute <= 9) {
        std::snprintf(text, sizeof text, "%d:0%d", hour, minute);
    } else if (hour <= 9) {
        std::snprintf(text, sizeof text, "0%d:%d", hour, minute);
    } else {
        std::snprintf(text, sizeof text, "%d:%d", hour, minute);
    }
    return text;
}

void QMClock::initSpr() {
    setContentSize(eng::Size{kContentWidth, kContentHeight});
    if (!m_bAtlasSupplied) {
        m_pAtlas = eng::LabelAtlas::create(getCurrentTime()->getString(), kBuiltInAtlas, kBuiltInCellWidth,
                                           kBuiltInCellHeight, '0');
    }
    if (m_pAtlas) addChild(m_pAtlas.get());
}

eng::String* QMClock::getCurrentTime() {
    const std::tm now = eng::TimeOfDay::localNow();
    return eng::String::create(timeText(now.tm_hour, now.tm_min));
}

double QMClock::secondsUntilTimeChanges(const eng::LabelAtlas* shown) {
    if (!shown) return std::numeric_limits<double>::infinity();
    // Read before the text: a minute turning in between then shows as a changed text.
    const double left = eng::TimeOfDay::secondsToNextMinute();
    const std::tm now = eng::TimeOfDay::localNow();
    return shown->getString() == timeText(now.tm_hour, now.tm_min) ? left : 0.0;
}

void QMClock::onUpdate(float) {
    if (!m_pAtlas) return;
    // Every refresh, so no String object: the text fits the short-string buffer and the atlas
    // skips an unchanged text, so a refresh within the same minute allocates nothing.
    const std::tm now = eng::TimeOfDay::localNow();
    m_pAtlas->setString(timeText(now.tm_hour, now.tm_min));
}

void QMClock::onEnter() {
    eng::Node::onEnter();
    schedule(
        kUpdateKey, [this](float dt) { onUpdate(dt); }, kRefreshSeconds);
    setSchedulePoll(kUpdateKey, [this] { return secondsUntilTimeChanges(m_pAtlas.get()); });
}

void QMClock::onExit() {
    eng::Node::onExit();
}
