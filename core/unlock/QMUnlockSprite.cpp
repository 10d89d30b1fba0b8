/*
 * Keeps a handle under the finger along a horizontal track and turns the place where it is let go
 * into a request to the host. Entering the stage registers it for touches, loads its pictures and
 * takes its current position as home, so the owner must place it first. A press swaps the idle
 * animation for the drag animation, moves shift the handle and choose its picture, and a release
 * or cancel brings it home with the idle animation again. m_bDragging ties these steps together:
 * without an accepted press, moves and releases do nothing.
 */
#include "core/unlock/QMUnlockSprite.h"

#include "core/services/CHostServices.h"
#include "engine/Director.h"
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace {

constexpr const char* kDragPictures[] = {"1_1.png", "1_2.png", "1_3.png", "1_4.png", "1_5.png"};
constexpr const char* kIdlePictures[] = {"2_1.png", "2_2.png"};
constexpr const char* kRestingPicture = "2_2.png";
// Ten steps over the 80 % track; zone k runs from b + k·d to b + (k + 1)·d.
constexpr double kTrackFraction = 0.8;
constexpr int kTrackSteps = 10;

// Both bounds are excluded, so a position exactly on a mark belongs to neither neighbouring zone
// and leaves the picture as it is.
bool strictlyBetween(float x, double low, double high) {
    return static_cast<double>(x) > low && static_cast<double>(x) < high;
}

eng::Rect wholeTexture(eng::Texture2D* texture) {
    return eng::Rect{0, 0, texture->getContentSize().width, texture->getContentSize().height};
}

}  // namespace

QMUnlockSprite* QMUnlockSprite::create() {
    // Nothing is loaded yet: the picture, textures and animations stay null until onEnter.
    auto* handle = new QMUnlockSprite();
    handle->autorelease();
    return handle;
}

// Defined here, where Animation and Texture2D are complete types; the header only forward-declares
// them, and the RefPtr members need the full types to release what they hold.
QMUnlockSprite::~QMUnlockSprite() = default;

float QMUnlockSprite::withIn(float fraction) {
    eng::Director* director = eng::Director::getInstance();
    return director->getVisibleOrigin().x + fraction * director->getVisibleSize().width;
}

eng::Rect QMUnlockSprite::rect() const {
    // Centred on the anchor point, to match the anchor-relative point that contaionsTouchLocation
    // compares with it: x from -42.5 to 42.5 and y from -45 to 45, in the handle's own units
    // before scaling.
    return eng::Rect{-kWidth / 2, -kHeight / 2, kWidth, kHeight};
}

bool QMUnlockSprite::contaionsTouchLocation(eng::Touch* touch) const {
    if (!touch) return false;
    const eng::Vec2 point = convertToNodeSpaceAR(touch->getLocation());
    const eng::Rect r = rect();
    return point.x >= r.origin.x && point.x <= r.origin.x + r.size.width && point.y >= r.origin.y &&
           point.y <= r.origin.y + r.size.height;
}

void QMUnlockSprite::Vibrate() {
    CHostServices::lockScreenAction(CHostServices::kLockScreenVibrate);
}

void QMUnlockSprite::VibrateShake() {
    // Fires at most once per arming. Disarming here keeps further moves beyond the same limit from
    // vibrating again until the handle has been back between the limits.
    if (m_bShakeArmed) CHostServices::lockScreenAction("VibrateShake");
    m_bShakeArmed = false;
}

void QMUnlockSprite::finish() {
    CHostServices::lockScreenAction(CHostServices::kLockScreenFinish);
}

void QMUnlockSprite::openQuelm() {
    CHostServices::lockScreenAction("gotoquelm");
}

// Numbers start at 1, not 0. Any other number gives null, and so does a valid one before the first
// onEnter.
eng::Texture2D* QMUnlockSprite::getTexture(int number) const {
    switch (number) {
        case 1:
            return m_pTexture1.get();
        case 2:
            return m_pTexture2.get();
        case 3:
            return m_pTexture3.get();
        case 4:
            return m_pTexture4.get();
        case 5:
            return m_pTexture5.get();
        default:
            return nullptr;
    }
}

void QMUnlockSprite::onEnter() {
    eng::Node::onEnter();
    // A handle can enter the stage more than once. Dropping the old picture first keeps a second
    // one from piling up, and the plain pointer must not outlive the child it pointed to.
    removeAllChildren();
    m_pPicture = nullptr;
    setContentSize(eng::Size{kWidth, kHeight});
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);

    eng::Sprite* picture = eng::Sprite::create(kRestingPicture);
    // A missing picture is drawn as nothing, but the handle still works.
    if (!picture) picture = eng::Sprite::create();

    eng::TextureCache& cache = eng::TextureCache::getInstance();
    m_pDragAnimation = eng::Animation::create();
    for (const char* name : kDragPictures) m_pDragAnimation->addSpriteFrameWithFile(name);
    // The same pictures are held as single textures too, because onTouchMoved shows one fixed
    // picture per zone instead of a running animation.
    m_pTexture1 = cache.addImage(kDragPictures[0]);
    m_pTexture2 = cache.addImage(kDragPictures[1]);
    m_pTexture3 = cache.addImage(kDragPictures[2]);
    m_pTexture4 = cache.addImage(kDragPictures[3]);
    m_pTexture5 = cache.addImage(kDragPictures[4]);
    m_pDragAnimation->setDelayPerUnit(kDragFrameSeconds);
    m_pDragAnimation->setRestoreOriginalFrame(true);

    m_pIdleAnimation = eng::Animation::create();
    for (const char* name : kIdlePictures) m_pIdleAnimation->addSpriteFrameWithFile(name);
    m_pIdleAnimation->setDelayPerUnit(kIdleFrameSeconds);

    m_pPicture = picture;
    runIdleAnimation();
    addChild(picture);

    m_GrabOffset = eng::Vec2{0, 0};
    m_bDragging = false;
    // Home is wherever the handle stands at this moment; a setPosition after entering moves the
    // handle but not the place it springs back to.
    m_HomePosition = getPosition();
}

void QMUnlockSprite::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::Node::onExit();
}

// An animation without frames (its pictures missing) is not run: the picture stays as it is.
void QMUnlockSprite::runIdleAnimation() {
    if (!m_pPicture || !m_pIdleAnimation || m_pIdleAnimation->getFrameCount() == 0) return;
    m_pPicture->runAction(eng::RepeatForever::create(eng::Animate::create(m_pIdleAnimation.get())));
}

void QMUnlockSprite::showTexture(eng::Texture2D* texture) {
    if (!m_pPicture || !texture) return;
    // The rectangle follows the texture, since the pictures may differ in size; keeping the old
    // rectangle would crop or overrun the new one.
    m_pPicture->setTexture(texture);
    m_pPicture->setTextureRect(wholeTexture(texture));
}

bool QMUnlockSprite::onTouchBegan(eng::Touch* touch) {
    if (!contaionsTouchLocation(touch)) return false;
    Vibrate();
    m_bDragging = true;
    const eng::Vec2 location = eng::Director::getInstance()->convertToGL(touch->getLocationInView());
    // The distance from the handle's position to the finger is kept for the whole drag, so the
    // handle does not jump to the finger. Taken at 370 with the handle at 360, the offset is 10,
    // and a finger at 500 puts the handle at 490.
    m_GrabOffset = location - getPosition();
    if (m_pPicture) {
        // The idle loop must end before the drag loop starts, or both would keep changing the same
        // picture.
        m_pPicture->stopAllActions();
        if (m_pDragAnimation && m_pDragAnimation->getFrameCount() > 0)
            m_pPicture->runAction(eng::RepeatForever::create(eng::Animate::create(m_pDragAnimation.get())));
    }
    return true;
}

void QMUnlockSprite::onTouchMoved(eng::Touch* touch) {
    if (!m_bDragging || !touch) return;
    const eng::Vec2 location = eng::Director::getInstance()->convertToGL(touch->getLocationInView());
    const float x = location.x - m_GrabOffset.x;
    // A move outside the track is dropped, not clamped: the handle stays at its last accepted
    // place. The left limit itself is refused, the right one accepted.
    if (x <= withIn(kTrackStart) || x > withIn(kTrackEnd)) return;

    // d is one step and b the track's left end. With a visible width of 720 and origin 0, d is
    // 57.6 and b is 72, so the marks run from 72 to 648 and mark(5) is 360, the middle. An x of
    // 150 lies between mark(1) = 129.6 and mark(2) = 187.2 and shows the fourth texture.
    const double d = static_cast<double>(
        static_cast<float>(static_cast<double>(eng::Director::getInstance()->getVisibleSize().width) *
                           kTrackFraction / kTrackSteps));
    const double b = withIn(kTrackStart);
    auto mark = [b, d](double k) { return b + k * d; };
    // Stopping freezes what the picture shows: the drag animation would otherwise put its
    // original frame back and undo the texture the zone has just shown.
    auto stop = [this] {
        if (!m_pPicture) return;
        // The RefPtr holds the shown texture while the actions are stopped and the picture may let
        // go of it.
        const eng::RefPtr<eng::Texture2D> shown = m_pPicture->getTexture();
        const eng::Rect rect = m_pPicture->getTextureRect();
        m_pPicture->stopAllActions();
        m_pPicture->setTexture(shown.get());
        m_pPicture->setTextureRect(rect);
    };
    if (strictlyBetween(x, mark(1), mark(2)) || strictlyBetween(x, mark(9), mark(10))) {
        stop();
        showTexture(m_pTexture4.get());
    }
    if (strictlyBetween(x, mark(2), mark(3)) || strictlyBetween(x, mark(8), mark(9))) {
        stop();
        showTexture(m_pTexture3.get());
    }
    if (strictlyBetween(x, mark(3), mark(4)) || strictlyBetween(x, mark(7), mark(8))) {
        stop();
        showTexture(m_pTexture2.get());
    }
    if (strictlyBetween(x, mark(4), mark(5)) || strictlyBetween(x, mark(6), mark(7))) {
        // No stop here: a drag animation that is still running goes on over this texture. It is
        // frozen only in the outer half of the zone, by the next check, which therefore has to
        // come after this one.
        showTexture(m_pTexture1.get());
    }
    if (strictlyBetween(x, mark(4), mark(4.5)) || strictlyBetween(x, mark(6.5), mark(7))) {
        stop();
    }

    setPosition(eng::Vec2{x, getPosition().y});

    // Between the limits both chains arm the vibration; beyond either one it is spent. Moves to
    // 50, 83, 84, 70 and 83 percent of the width vibrate twice, on each arrival at 83.
    if (x > withIn(kUnlockRight)) {
        VibrateShake();
    } else if (x > withIn(kUnlockLeft)) {
        m_bShakeArmed = true;
    }
    if (x < withIn(kUnlockLeft)) {
        VibrateShake();
    } else if (x < withIn(kUnlockRight)) {
        m_bShakeArmed = true;
    }
}

void QMUnlockSprite::onTouchEnded(eng::Touch*) {
    if (!m_bDragging) return;
    m_bDragging = false;
    // The handle's position decides, not the finger's, and it must be read before returnHome
    // overwrites it. Exactly on a limit, nothing is asked of the host.
    const float x = getPosition().x;
    if (x > withIn(kUnlockRight)) {
        finish();
    } else if (x < withIn(kUnlockLeft)) {
        openQuelm();
    }
    returnHome();
}

void QMUnlockSprite::onTouchCancelled(eng::Touch*) {
    if (!m_bDragging) return;
    m_bDragging = false;
    returnHome();
}

void QMUnlockSprite::returnHome() {
    setPosition(m_HomePosition);
    // The drag loop is stopped before the idle one starts; stopping also clears whatever a zone
    // left running.
    if (m_pPicture) m_pPicture->stopAllActions();
    runIdleAnimation();
}

void QMUnlockSprite::touchDelegateRetain() {
    // Forwards to the node's own reference count, so each call needs a matching
    // touchDelegateRelease, which may destroy the handle if it drops the last reference.
    retain();
}

void QMUnlockSprite::touchDelegateRelease() {
    release();
}
