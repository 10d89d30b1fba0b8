#pragma once
// A layer that fills its content rectangle with one colour at its opacity (both cascade like
// any node's). It draws through the quad batch as an untextured quad.
#include "engine/nodes/Layer.h"
#include "engine/render/Renderer.h"

namespace eng {

class LayerColor : public Layer {
  public:
    static LayerColor* create();
    // The window's size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size{width, contentSize_.height}); }
    void changeHeight(float height) { setContentSize(Size{contentSize_.width, height}); }
    void setContentSize(const Size& size) override;
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    void draw() override;

  protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);

  private:
    void updateQuad();

    BlendFunc blendFunc_ = BlendFunc::alphaPremultiplied();
    V3F_C4B_T2F_Quad quad_{};
};

}  // namespace eng
