// Where the scene layer meets the touch-effect manager: the ripple surface and the touch
// particle that BuildSence adds, the frame step and the touches the layer forwards. No touch
// effect exists yet, so the layer takes no touches and adds nothing.
#include "core/scene/COrinSence.h"

bool COrinSence::hasTouchEffect() {
    return false;
}

bool COrinSence::isRippleTouchEffect() {
    return false;
}

void COrinSence::addRippleTouchEffect(eng::Node*) {}

void COrinSence::addParticleTouchEffect() {}

void COrinSence::onBackgroundTextureShown(eng::Texture2D*) {}

void COrinSence::updateTouchEffect(float) {}

bool COrinSence::touchEffectBegan(eng::Touch*) {
    return false;
}

void COrinSence::touchEffectMoved(eng::Touch*) {}

void COrinSence::touchEffectEnded(eng::Touch*) {}
