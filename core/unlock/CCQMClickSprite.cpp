/*
 * Creates a sprite from a cached picture and tests touches against its content size. create
 * returns null both when the picture cannot be loaded and when the sprite cannot be initialised;
 * in the second case it deletes the sprite itself, as autorelease has not taken over yet.
 */
#include "core/unlock/CCQMClickSprite.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

CCQMClickSprite* CCQMClickSprite::create(const std::string& filename) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("CCQMClickSprite", "cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    auto* sprite = new CCQMClickSprite();
    const eng::Size size = texture->getContentSize();
    if (!sprite->initWithTexture(texture, eng::Rect(0, 0, size.width, size.height), false)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CCQMClickSprite::~CCQMClickSprite() = default;

eng::Rect CCQMClickSprite::rect() const {
    const eng::Size& size = getContentSize();
    // Measured from the anchor point: a 100 by 40 picture spans 0 to 100 across and 0 to 40
    // vertically.
    return eng::Rect(0, 0, size.width, size.height);
}

bool CCQMClickSprite::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}
