/*
 * Builds a sprite from a cached picture, giving null if loading or initialisation fails, and tests
 * touches against a square derived from its width.
 */
#include "core/unlock/CCCancelNode.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

CCCancelNode* CCCancelNode::create(const std::string& filename) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("CCCancelNode", "cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    auto* node = new CCCancelNode();
    const eng::Size size = texture->getContentSize();
    // Autorelease comes only after a successful init, so a failed node is deleted directly here.
    if (!node->initWithTexture(texture, eng::Rect(0, 0, size.width, size.height), false)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CCCancelNode::~CCCancelNode() = default;

eng::Rect CCCancelNode::rect() const {
    // Height is ignored: a 60 × 40 picture gives a 60 × 60 square.
    const float side = getContentSize().width;
    return eng::Rect(0, 0, side, side);
}

bool CCCancelNode::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}
