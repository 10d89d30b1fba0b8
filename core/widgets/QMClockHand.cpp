/*
 * Turns an empty sprite, and the hand picture bound to it, to the angle the subclass computes from
 * the local time, once at initialisation and then on each scheduled tick.
 */
#include "core/widgets/QMClockHand.h"

#include "engine/TimeOfDay.h"

namespace {
constexpr const char* kUpdateKey = "QMClockHand::MutUpdate";
}

QMClockHand::~QMClockHand() = default;

bool QMClockHand::init() {
    if (!eng::Sprite::init() || !initWithTexture(nullptr, eng::Rect{}, false)) return false;
    // The hand points at the time of its build from the first frame, not at 12 until a tick.
    MutUpdate(0);
    return true;
}

void QMClockHand::bindSprite(eng::Sprite* picture, float pivotX, float pivotY) {
    if (m_pSprite) removeChild(m_pSprite.get());
    m_pSprite = picture;
    // Passing null just takes the old picture off: nothing is added and no ticks are started.
    if (!picture) return;
    picture->setAnchorPoint(eng::Vec2{pivotX, pivotY});
    picture->setRotation(kPictureRotation);
    picture->setPosition(eng::Vec2{0, 0});
    addChild(picture);
    if (m_bTicksOnBind) {
        MutUpdate(0);
        scheduleTicks();
    }
}

void QMClockHand::updateTime() {
    const std::tm now = eng::TimeOfDay::localNow();
    m_iHour = now.tm_hour;
    m_iMinute = now.tm_min;
    m_iSecond = now.tm_sec;
}

void QMClockHand::MutUpdate(float) {
    // The time fields must be fresh before angle() is called, since it works from them.
    updateTime();
    setRotation(static_cast<float>(angle()));
}

void QMClockHand::scheduleTicks() {
    schedule(
        kUpdateKey, [this](float dt) { MutUpdate(dt); }, kRefreshSeconds);
}
