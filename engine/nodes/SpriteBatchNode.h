#pragma once
// A parent for many sprites of one texture. Its children draw back to back, so the renderer's
// batch sends them in one draw call; sprites of another texture are refused.
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <string>

namespace eng {

class Texture2D;

class SpriteBatchNode : public Node {
  public:
    static constexpr std::size_t kDefaultCapacity = 29;

    // The picture from the texture cache; nullptr when it cannot load.
    static SpriteBatchNode* create(const std::string& filename, std::size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);

    Texture2D* getTexture() const { return texture_.get(); }
    std::size_t getCapacity() const { return capacity_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // Only sprites of this batch's texture are accepted.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

  protected:
    SpriteBatchNode() = default;

  private:
    RefPtr<Texture2D> texture_;
    std::size_t capacity_ = kDefaultCapacity;
    BlendFunc blendFunc_;
};

}  // namespace eng
