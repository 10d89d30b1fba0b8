/*
 * Fills a layer's rectangle with one colour through a quad that is kept ready between frames.
 * Changes of size, displayed colour or displayed opacity go through overrides that let the base
 * class update its state first and then rebuild the quad from it. Drawing only submits that quad
 * with the current model-view.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/Director.h"

namespace eng {

namespace {
// Takes the 2D part of a column-major matrix: the x axis, the y axis and the translation; z is
// dropped.
AffineTransform affineFromMat4(const Mat4& m) {
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

}  // namespace

LayerColor* LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->init() || !layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Set before setContentSize, which builds the quad from the displayed values.
    realColor_ = displayedColor_ = Color3B{color.r, color.g, color.b};
    realOpacity_ = displayedOpacity_ = color.a;
    setContentSize(Size{width, height});
    return true;
}

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updateQuad();
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateQuad();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateQuad();
}

void LayerColor::updateQuad() {
    float w = contentSize_.width, h = contentSize_.height;
    quad_.bl.x = 0, quad_.bl.y = 0;
    quad_.br.x = w, quad_.br.y = 0;
    quad_.tl.x = 0, quad_.tl.y = h;
    quad_.tr.x = w, quad_.tr.y = h;
    // Premultiplied, to match the premultiplied blend the batch uses for pictures.
    uint8_t a = displayedOpacity_;
    // Adding 127 rounds to nearest: channel 200 at opacity 128 gives (25600 + 127) / 255 = 100.
    auto scale = [a](uint8_t channel) { return static_cast<uint8_t>((channel * a + 127) / 255); };
    Color4B color{scale(displayedColor_.r), scale(displayedColor_.g), scale(displayedColor_.b), a};
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
}

void LayerColor::draw() {
    if (contentSize_.isEmpty() || displayedOpacity_ == 0) return;
    Renderer& renderer = Renderer::getInstance();
    // No texture: the batch draws it with the position-colour program.
    renderer.drawQuads(nullptr, nullptr, blendFunc_, &quad_, 1, affineFromMat4(renderer.getModelView()));
}

}  // namespace eng
