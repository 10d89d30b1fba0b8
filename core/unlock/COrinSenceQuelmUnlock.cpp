// The controls of lock type 0: the digital clock, the date band, the two target markers and
// the slide handle, placed as fractions of the visible area and scaled with the screen. The
// layer keeps no state of its own; the handle does the work.
#include "core/scene/COrinSence.h"
#include "core/scene/Layout.h"
#include "core/unlock/CUnlockPictures.h"
#include "core/unlock/QMUnlockSprite.h"
#include "core/widgets/QMClock.h"
#include "core/widgets/QMDate.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr double kClockScale = 0.8;
constexpr double kTargetScale = 1.1;
constexpr double kHandleScale = 1.6;

float scaled(double factor, float s) {
    return static_cast<float>(factor * static_cast<double>(s));
}

}  // namespace

void COrinSence::addQuelmUnlockLayer() {
    const float s = scale720And1280R();

    QMClock* clock = QMClock::create();
    clock->setPosition(qmp(0.3f, 0.3f));
    clock->setScale(scaled(kClockScale, s));
    addChild(clock);

    QMDate* date = QMDate::create();
    date->setAnchorPoint(eng::Vec2{0, 1});
    date->setPosition(qmp(0, 0));
    addChild(date);

    // A missing marker picture leaves its marker out; the handle works without it.
    if (eng::Sprite* left = eng::Sprite::create(CUnlockPictures::kSlideLeftTarget)) {
        left->setPosition(qmp(0.15f, 0.8f));
        left->setScale(scaled(kTargetScale, s));
        addChild(left);
    }
    if (eng::Sprite* right = eng::Sprite::create(CUnlockPictures::kSlideRightTarget)) {
        right->setPosition(qmp(0.85f, 0.8f));
        right->setScale(scaled(kTargetScale, s));
        addChild(right);
    }

    QMUnlockSprite* handle = QMUnlockSprite::create();
    handle->setPosition(qmp(0.5f, 0.8f));
    handle->setScale(scaled(kHandleScale, s));
    addChild(handle);
}
