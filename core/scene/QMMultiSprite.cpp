/*
 * Adopts finished part nodes as its children, each with the z order and tag it already carries.
 */
#include "core/scene/QMMultiSprite.h"

#include "core/widgets/CSpriteNames.h"

QMMultiSprite::~QMMultiSprite() = default;

QMMultiSprite* QMMultiSprite::create(eng::Array* parts) {
    auto* sprite = new QMMultiSprite();
    sprite->m_pParts = parts;
    sprite->initSpr();
    // The pointer holds no reference, so it must not outlive this call; from here on the parts are
    // reached as children.
    sprite->m_pParts = nullptr;
    sprite->autorelease();
    return sprite;
}

void QMMultiSprite::initSpr() {
    setContentSize(eng::Size{0, 0});
    if (!m_pParts) return;
    for (const auto& part : *m_pParts) {
        auto* node = static_cast<eng::Node*>(part.get());
        addChild(node, node->getZOrder(), node->getTag());
    }
}

void QMMultiSprite::onEnter() {
    eng::Node::onEnter();
}

void QMMultiSprite::onExit() {
    eng::Node::onExit();
}

eng::Dictionary* QMMultiSprite::collection() {
    return CSpriteNames::activeCompositeParts();
}
