/*
 * Builds the controls of each unlock style and hands them to the given layer, which owns them from
 * then on. The slide style is assembled here from separate nodes, each placed and scaled before it
 * is added. The pattern, PIN and ordinary styles come as finished layers and share addMade, which
 * turns a failed creation into a log line instead of a null child.
 */
#include "core/unlock/UnlockControls.h"

#include "core/services/Layout.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/CCOrdinaryLayer.h"
#include "core/unlock/CUnlockPictures.h"
#include "core/unlock/QMUnlockSprite.h"
#include "core/widgets/QMClock.h"
#include "core/widgets/QMDate.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace QM {

namespace {

constexpr const char* kTag = "COrinSence";

constexpr double kClockScale = 0.8;
constexpr double kTargetScale = 1.1;
constexpr double kHandleScale = 1.6;
constexpr float kPinX = 0.2f, kPinY = 0.8f;

// The product is formed in double and rounded to float once, at the end.
float scaled(double factor, float s) {
    return static_cast<float>(factor * static_cast<double>(s));
}

// A made control on the layer; a control that cannot be made is left out with an error line.
void addMade(eng::Node* layer, eng::Node* control, const char* operation, const char* what) {
    if (!control) {
        ENG_LOG_ERROR(kTag, "%s: the %s layer cannot be made", operation, what);
        return;
    }
    ENG_LOG_DEBUG(kTag, "%s", operation);
    layer->addChild(control);
}

}  // namespace

void addQuelmUnlockLayer(eng::Node* layer) {
    const float s = scale720And1280R();

    QMClock* clock = QMClock::create();
    clock->setPosition(qmp(0.3f, 0.3f));
    clock->setScale(scaled(kClockScale, s));
    layer->addChild(clock);

    QMDate* date = QMDate::create();
    // Anchor (0, 1) is the band's top-left corner, so it extends to the right and downwards from
    // its position.
    date->setAnchorPoint(eng::Vec2{0, 1});
    date->setPosition(qmp(0, 0));
    layer->addChild(date);

    // A missing marker picture leaves its marker out; the handle works without it.
    if (eng::Sprite* left = eng::Sprite::create(CUnlockPictures::kSlideLeftTarget)) {
        // The markers share the handle's row. Their centres, at 0.15 and 0.85 of the width, lie
        // just past the handle's release limits of 0.18 and 0.82, so the handle counts as arrived
        // slightly before it covers a marker.
        left->setPosition(qmp(0.15f, 0.8f));
        left->setScale(scaled(kTargetScale, s));
        layer->addChild(left);
    }
    if (eng::Sprite* right = eng::Sprite::create(CUnlockPictures::kSlideRightTarget)) {
        right->setPosition(qmp(0.85f, 0.8f));
        right->setScale(scaled(kTargetScale, s));
        layer->addChild(right);
    }

    QMUnlockSprite* handle = QMUnlockSprite::create();
    // The position must be set before addChild: the handle takes the place where it enters the
    // stage as the home it springs back to.
    handle->setPosition(qmp(0.5f, 0.8f));
    handle->setScale(scaled(kHandleScale, s));
    layer->addChild(handle);
}

void addLinkUnlockLayer(eng::Node* layer) {
    addMade(layer, CCLinkingLayer::createPlaced(), "addLinkUnlockLayer", "pattern");
}

void addNumberUnlockLayer(eng::Node* layer) {
    // If creation fails, addMade logs the error and the layer is left without PIN controls.
    addMade(layer, CCNumberLayer::createPlaced(qmp(kPinX, kPinY)), "addNumberUnlockLayer", "PIN");
}

void addOrdinaryUnlockLayer(eng::Node* layer) {
    addMade(layer, CCOrdinaryLayer::createPlaced(), "addOrdinaryUnlockLayer", "ordinary");
}

}  // namespace QM
