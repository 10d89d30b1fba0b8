// Where the scene layer meets the touch-effect manager: the ripple surface and the touch
// particle that BuildSence adds, the frame step and the touches the layer forwards.
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"

#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"

namespace {
// A plain picture background (a sprite) carries this tag.
constexpr int kPictureBackgroundTag = 1;
}  // namespace

bool COrinSence::hasTouchEffect() {
    return CQMTouchMgr::getInstance()->hadTouchEffect();
}

bool COrinSence::isRippleTouchEffect() {
    return CQMTouchMgr::getInstance()->isRippleType();
}

void COrinSence::addRippleTouchEffect(eng::Node* firstBackground) {
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    eng::Node* effect = manager->getCurrentEffect();
    if (!effect) return;
    if (auto* ripple = dynamic_cast<CZaviRippleSprite*>(effect)) {
        if (firstBackground && firstBackground->getTag() == kPictureBackgroundTag) {
            if (auto* picture = dynamic_cast<eng::Sprite*>(firstBackground))
                ripple->setTexture(picture->getTexture());
        }
    }
    manager->setRippleRunningTime(0);
    addChild(effect, effect->getZOrder(), effect->getTag());
}

void COrinSence::addParticleTouchEffect() {
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    // Only the particle kind is added here; a type the manager does not know is not shown.
    if (!manager->isParticleType()) return;
    eng::Node* effect = manager->getCurrentEffect();
    if (!effect) return;
    addChild(effect, effect->getZOrder(), effect->getTag());
    // Particles show only while the screen is touched.
    if (auto* particles = dynamic_cast<eng::ParticleSystem*>(effect)) particles->stopSystem();
}

void COrinSence::onBackgroundTextureShown(eng::Texture2D* texture) {
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    if (!manager->isRippleType()) return;
    if (auto* ripple = dynamic_cast<CZaviRippleSprite*>(manager->getCurrentEffect()))
        ripple->setTexture(texture);
}

bool COrinSence::isUpdateIdle() const {
    // The layer's update only steps the touch ripple, so it rests whenever the ripple does.
    eng::Node* effect = CQMTouchMgr::getInstance()->getCurrentEffect();
    return !effect || effect->isUpdateIdle();
}

void COrinSence::updateTouchEffect(float dt) {
    CQMTouchMgr::getInstance()->update(dt);
}

bool COrinSence::touchEffectBegan(eng::Touch* touch) {
    return CQMTouchMgr::getInstance()->onTouchBegan(touch);
}

void COrinSence::touchEffectMoved(eng::Touch* touch) {
    CQMTouchMgr::getInstance()->onTouchMoved(touch);
}

void COrinSence::touchEffectEnded(eng::Touch* touch) {
    CQMTouchMgr::getInstance()->onTouchEnded(touch);
}
