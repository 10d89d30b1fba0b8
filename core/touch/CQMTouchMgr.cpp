#include "core/touch/CQMTouchMgr.h"

#include "core/services/Layout.h"
#include "core/touch/CZaviRippleSprite.h"

#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"

#include <memory>

namespace {

constexpr const char* kRippleType = "Ripple";
constexpr const char* kParticleType = "Particle";

std::unique_ptr<CQMTouchMgr>& instance() {
    static std::unique_ptr<CQMTouchMgr> manager;
    return manager;
}

bool typeIs(const eng::String* type, const char* name) {
    return type && type->getString() == name;
}

}  // namespace

CQMTouchMgr* CQMTouchMgr::getInstance() {
    if (!instance()) instance().reset(new CQMTouchMgr());
    return instance().get();
}

void CQMTouchMgr::release() {
    if (!instance()) return;
    instance()->m_pCurrentEffect = nullptr;
    instance()->m_pCurrentType = nullptr;
    instance()->m_fRippleRunningTime = 0;
    instance().reset();
}

bool CQMTouchMgr::isRippleType() const {
    return typeIs(m_pCurrentType.get(), kRippleType);
}

bool CQMTouchMgr::isParticleType() const {
    return typeIs(m_pCurrentType.get(), kParticleType);
}

void CQMTouchMgr::update(float dt) {
    if (!isRippleType()) return;
    m_fRippleRunningTime += dt;
    // The type says ripple; the node is checked all the same, a theme cannot mislabel it.
    if (auto* ripple = dynamic_cast<CZaviRippleSprite*>(m_pCurrentEffect.get())) ripple->update(dt);
}

bool CQMTouchMgr::onTouchBegan(eng::Touch* touch) {
    if (!hadTouchEffect()) return false;
    if (isParticleType()) {
        if (auto* particles = dynamic_cast<eng::ParticleSystem*>(m_pCurrentEffect.get()))
            particles->resetSystem();
        onTouchMoved(touch);
    } else if (isRippleType()) {
        // A new touch always starts a ripple at once.
        m_fRippleRunningTime = kRippleCost;
        onTouchMoved(touch);
    }
    return true;
}

void CQMTouchMgr::onTouchMoved(eng::Touch* touch) {
    if (!hadTouchEffect() || !touch) return;
    if (isParticleType()) {
        m_pCurrentEffect->setPosition(touch->getLocation());
    } else if (isRippleType()) {
        if (m_fRippleRunningTime < kRippleCost) return;
        m_fRippleRunningTime -= kRippleCost;
        auto* ripple = dynamic_cast<CZaviRippleSprite*>(m_pCurrentEffect.get());
        if (!ripple) return;
        // The surface sits at the origin scaled by s: this is the touch in its own units.
        float s = scaleMaxR(kRippleDesignWidth, kRippleDesignHeight);
        // No visible area (no view yet) gives 0: keep the point rather than divide by it.
        if (!(s > 0)) s = 1;
        const eng::Vec2& location = touch->getLocation();
        ripple->addRipple({location.x / s, location.y / s}, static_cast<RIPPLE_TYPE>(kTouchRippleType),
                          kTouchRippleStrength);
    }
}

void CQMTouchMgr::onTouchEnded(eng::Touch*) {
    if (!hadTouchEffect() || !isParticleType()) return;
    if (auto* particles = dynamic_cast<eng::ParticleSystem*>(m_pCurrentEffect.get())) particles->stopSystem();
}
