#include "core/unlock/CCQMPullUnlock.h"

#include "core/services/CHostServices.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr int kTouchPriority = 0;
}  // namespace

CCQMPullUnlock* CCQMPullUnlock::create(const std::string& filename) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("CCQMPullUnlock", "cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    auto* handle = new CCQMPullUnlock();
    const eng::Size size = texture->getContentSize();
    if (!handle->initWithTexture(texture, eng::Rect(0, 0, size.width, size.height), false)) {
        delete handle;
        return nullptr;
    }
    handle->autorelease();
    return handle;
}

CCQMPullUnlock::~CCQMPullUnlock() {
    // Covers a handle destroyed without onExit, which would leave the dispatcher pointing at a
    // dead object.
    if (m_bRegistered) eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

eng::Rect CCQMPullUnlock::rect() const {
    const float w = getContentSize().width;
    return eng::Rect(-w / 2, -w / 2, w, w);
}

bool CCQMPullUnlock::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}

bool CCQMPullUnlock::inunlockLayout(eng::Touch* touch) const {
    if (!touch) return true;
    const eng::Vec2& p = touch->getLocation();
    // The grab offset is the touch-down point minus home, so this difference is touch-down minus
    // the current finger position. Cutting to whole points widens the box a little: 180.9 becomes
    // 180 and is still inside, 181 is outside.
    const long dx = static_cast<long>(std::trunc(m_homePosition.x - (p.x - m_grabOffset.x)));
    const long dy = static_cast<long>(std::trunc(m_homePosition.y - (p.y - m_grabOffset.y)));
    return std::labs(dx) <= kPullBoxHalfWidth && std::labs(dy) <= kPullBoxHalfHeight;
}

void CCQMPullUnlock::finish() {
    CHostServices::runMethodGetVoid(CHostServices::kLockScreenFinish);
}

void CCQMPullUnlock::onEnter() {
    eng::Sprite::onEnter();
    if (!m_bRegistered) {
        eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
        m_bRegistered = true;
    }
    m_grabOffset = eng::Vec2(0, 0);
}

void CCQMPullUnlock::onExit() {
    eng::Sprite::onExit();
    if (m_bRegistered) {
        eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        m_bRegistered = false;
    }
    removeAllChildren(true);
}

bool CCQMPullUnlock::onTouchBegan(eng::Touch* touch) {
    if (!contaionsTouchLocation(touch)) return false;
    m_homePosition = getPosition();
    m_grabOffset = touch->getLocation() - getPosition();
    if (m_pHint) m_pHint->setVisible(false);
    return true;
}

void CCQMPullUnlock::onTouchMoved(eng::Touch* touch) {
    // Outside the box the handle stays at its last accepted place, and it follows again if the
    // finger comes back.
    if (inunlockLayout(touch)) setPosition(touch->getLocation() - m_grabOffset);
}

void CCQMPullUnlock::onTouchEnded(eng::Touch* touch) {
    setPosition(m_homePosition);
    if (m_pHint) m_pHint->setVisible(true);
    // The release point decides: a finger that left the box and returned does not unlock. Moving
    // home first does not disturb the test, which reads the stored home and offset.
    if (canUnlock(touch)) finish();
}

void CCQMPullUnlock::onTouchCancelled(eng::Touch*) {
    setPosition(m_homePosition);
    if (m_pHint) m_pHint->setVisible(true);
}
