/*
 * Builds a node tied to one texture and lets a child in only if it is a sprite showing that same
 * texture. Both factories end in createWithTexture(), which picks the blend function from the
 * texture's alpha format.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, std::size_t capacity) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("eng", "SpriteBatchNode: cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    ENG_FAIL_COND_V(texture == nullptr, nullptr);
    auto* batch = new SpriteBatchNode();
    batch->texture_ = texture;
    batch->capacity_ = capacity;
    batch->blendFunc_ = texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                         : BlendFunc::alphaNonPremultiplied();
    // Capacity is only a reservation: more children than this still fit, at the cost of a
    // reallocation.
    batch->children_.reserve(capacity);
    batch->autorelease();
    return batch;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Also catches a null child, for which the cast gives null.
    ENG_FAIL_COND(sprite == nullptr);
    ENG_FAIL_COND(sprite->getTexture() != texture_.get());
    Node::addChild(child, zOrder, tag);
}

}  // namespace eng
