/*
 * Draws text from a picture of equally sized character cells, one textured quad per byte of the
 * string. Setup and setString lead to updateQuads, which rebuilds quads_ and then has updateColor
 * fill in the vertex colours; colour or opacity changes run updateColor alone. draw hands the
 * stored quads to the renderer under the current model view.
 */
#include "engine/nodes/LabelAtlas.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

constexpr const char* kTag = "LabelAtlas";

// Keeps the x and y parts of a column-by-column matrix: the axes at 0, 1 and 4, 5 and the
// translation at 12, 13. Depth is dropped.
AffineTransform affineFromMat4(const Mat4& m) {
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

}  // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, unsigned int startCharacter) {
    Texture2D* texture = TextureCache::getInstance().addImage(charMapFile);
    if (!texture) {
        ENG_LOG_ERROR(kTag, "cannot load the character picture '%s'", charMapFile.c_str());
        return nullptr;
    }
    return createWithTexture(text, texture, itemWidth, itemHeight, startCharacter);
}

LabelAtlas* LabelAtlas::createWithTexture(const std::string& text, Texture2D* texture, int itemWidth,
                                          int itemHeight, unsigned int startCharacter) {
    auto* label = new LabelAtlas();
    if (!label->init() || !label->initWithTexture(text, texture, itemWidth, itemHeight, startCharacter)) {
        // The label is not in the autorelease pool yet, so it is deleted directly; autorelease
        // follows only after both init steps succeed.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithTexture(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                                 unsigned int startCharacter) {
    ENG_FAIL_COND_V(texture == nullptr, false);
    const Size& picture = texture->getContentSize();
    // A cell no larger than the picture guarantees at least one column and one row, so updateQuads
    // can divide by columns_.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > picture.width || itemHeight > picture.height) {
        ENG_LOG_ERROR(kTag, "cells of %dx%d do not fit a %gx%g picture", itemWidth, itemHeight,
                      static_cast<double>(picture.width), static_cast<double>(picture.height));
        return false;
    }
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startCharacter_ = startCharacter;
    // Only whole cells count: a picture 100 wide with cells of 30 has 3 columns, and the last 10
    // pixels are unused.
    columns_ = static_cast<int>(picture.width) / itemWidth;
    rows_ = static_cast<int>(picture.height) / itemHeight;
    // The blend function is chosen once, from the texture. A later setOpacityModifyRGB changes the
    // vertex colours but not the blending.
    opacityModifyRGB_ = texture->hasPremultipliedAlpha();
    blendFunc_ = opacityModifyRGB_ ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
    text_ = text;
    updateQuads();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateQuads();
}

void LabelAtlas::updateQuads() {
    Director::setNeedsRedraw();
    // clear() keeps the capacity: a clock changing its digits allocates nothing.
    quads_.clear();
    const float wide = static_cast<float>(texture_->getPixelsWide());
    const float high = static_cast<float>(texture_->getPixelsHigh());
    const float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    const long cells = static_cast<long>(columns_) * rows_;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The unsigned cast keeps bytes above 127 from turning negative. With a start character of
        // 48 and 5 columns, '7' (55) is cell 7: column 2, row 1.
        const long cell =
            static_cast<long>(static_cast<unsigned char>(text_[i])) - static_cast<long>(startCharacter_);
        // A byte without a cell draws nothing but keeps its space, because x comes from the
        // position in the text and the content size counts every byte. A space thus leaves a gap
        // one cell wide.
        if (cell < 0 || cell >= cells) continue;
        const float column = static_cast<float>(cell % columns_), row = static_cast<float>(cell / columns_);
        // Rows of the picture run from its top; v grows downwards like the texture's rows.
        const float left = column * w / wide, right = (column + 1) * w / wide;
        const float top = row * h / high, bottom = (row + 1) * h / high;
        const float x = static_cast<float>(i) * w;
        V3F_C4B_T2F_Quad quad{};
        quad.bl = {x, 0, vertexZ_, {}, left, bottom};
        quad.br = {x + w, 0, vertexZ_, {}, right, bottom};
        quad.tl = {x, h, vertexZ_, {}, left, top};
        quad.tr = {x + w, h, vertexZ_, {}, right, top};
        quads_.push_back(quad);
    }
    // The new quads were built with empty colours, so this has to follow the loop.
    updateColor();
    setContentSize(Size{static_cast<float>(text_.size()) * w, h});
}

void LabelAtlas::updateColor() {
    Color4B color{displayedColor_, displayedOpacity_};
    if (opacityModifyRGB_) {
        auto scale = [&](uint8_t channel) {
            // Adding 127 rounds to the nearest value: channel 200 at opacity 128 gives 25727 / 255
            // = 100. At opacity 255 the channel is unchanged.
            return static_cast<uint8_t>((channel * displayedOpacity_ + 127) / 255);
        };
        color.r = scale(color.r);
        color.g = scale(color.g);
        color.b = scale(color.b);
    }
    for (auto& quad : quads_) quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = color;
}

void LabelAtlas::setOpacityModifyRGB(bool modify) {
    if (opacityModifyRGB_ == modify) return;
    opacityModifyRGB_ = modify;
    updateColor();
}

void LabelAtlas::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The Node call goes first because updateColor reads displayedOpacity_; the other order would
    // colour the quads with the previous value.
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void LabelAtlas::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void LabelAtlas::draw() {
    // Empty text, or text with no byte in the picture, leaves no quads and skips the renderer.
    if (quads_.empty()) return;
    Renderer& renderer = Renderer::getInstance();
    renderer.drawQuads(texture_.get(), nullptr, blendFunc_, quads_.data(), quads_.size(),
                       affineFromMat4(renderer.getModelView()));
}

}  // namespace eng
