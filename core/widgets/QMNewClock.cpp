#include "core/widgets/QMNewClock.h"

#include "core/services/Layout.h"
#include "core/widgets/QMClock.h"
#include "engine/TimeOfDay.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"

namespace {

constexpr const char* kTag = "QMNewClock";
constexpr const char* kUpdateKey = "QMNewClock::onUpdate";
constexpr float kContentWidth = 85;
constexpr float kContentHeight = 90;

}  // namespace

QMNewClock* QMNewClock::create() {
    auto* clock = new QMNewClock();
    // The caller gets no reference of its own: it must retain the clock or add it to a parent
    // before the pool drains.
    clock->autorelease();
    return clock;
}

QMNewClock::~QMNewClock() = default;

eng::String* QMNewClock::getCurrentTime() {
    const std::tm now = eng::TimeOfDay::localNow();
    ENG_LOG_DEBUG(kTag, "hour %d minute %d", now.tm_hour, now.tm_min);
    return eng::String::create(QMClock::timeText(now.tm_hour, now.tm_min));
}

void QMNewClock::onUpdate(float) {
    // The timer is scheduled even when onEnter could not create the label, so a firing may find
    // none.
    if (!m_pAtlas) return;
    // Every refresh, so no String object: within the same minute nothing is allocated.
    const std::tm now = eng::TimeOfDay::localNow();
    ENG_LOG_DEBUG(kTag, "hour %d minute %d", now.tm_hour, now.tm_min);
    m_pAtlas->setString(QMClock::timeText(now.tm_hour, now.tm_min));
}

void QMNewClock::onEnter() {
    eng::Node::onEnter();
    removeAllChildren();
    setContentSize(eng::Size{kContentWidth, kContentHeight});
    m_pAtlas = eng::LabelAtlas::create(getCurrentTime()->getString(), kAtlas, kCellWidth, kCellHeight,
                                       static_cast<unsigned char>(kFirstCharacter));
    if (m_pAtlas) {
        m_pAtlas->setScale(scale1080And1920R());
        m_pAtlas->setAnchorPoint(eng::Vec2{0, 0});
        m_pAtlas->setPosition(eng::Vec2{0, 0});
        addChild(m_pAtlas.get());
    }
    schedule(
        kUpdateKey, [this](float dt) { onUpdate(dt); }, kRefreshSeconds);
    // Captures this rather than the label, so the poll looks at whichever label the latest entry
    // created.
    setSchedulePoll(kUpdateKey, [this] { return QMClock::secondsUntilTimeChanges(m_pAtlas.get()); });
}

void QMNewClock::onExit() {
    eng::Node::onExit();
}
