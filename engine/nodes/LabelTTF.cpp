#include "engine/nodes/LabelTTF.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <vector>

namespace eng {

namespace {

constexpr const char* kTag = "LabelTTF";
// A picture kept for the next label up to this size; a larger one is let go after its upload.
constexpr std::size_t kScratchKeepBytes = 2 * 1024 * 1024;

// Labels are drawn on the render thread one after another: one picture's storage serves them
// all, instead of fresh zeroed pages for each.
TextBitmap& scratchBitmap() {
    static TextBitmap bitmap;
    return bitmap;
}

void releaseLargeScratch(TextBitmap& bitmap) {
    if (bitmap.rgba.capacity() > kScratchKeepBytes) std::vector<uint8_t>().swap(bitmap.rgba);
}

// Premultiplied white: the node's colour and opacity do the tinting.
bool renderPicture(const TextDefinition& definition, TextBitmap& bitmap) {
    return Fonts::getInstance().renderText(definition, bitmap, TextBitmap::Pixels::PremultipliedWhite);
}

// Redraws a label's texture after a context loss from the definition it showed; it holds no
// pointer to the label, which may be gone while something else still holds the texture.
Texture2D::RecreateFunction redrawFunction(const TextDefinition& definition) {
    return [definition](Texture2D* texture) {
        TextBitmap& bitmap = scratchBitmap();
        if (!renderPicture(definition, bitmap) || bitmap.width != texture->getPixelsWide() ||
            bitmap.height != texture->getPixelsHigh()) {
            ENG_LOG_ERROR(kTag, "cannot redraw the text '%s' after a context loss", definition.text.c_str());
        } else {
            texture->updateWithData(bitmap.rgba.data());
        }
        releaseLargeScratch(bitmap);
    };
}

}  // namespace

LabelTTF* LabelTTF::create() {
    return create("", "", 12);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::init() || !Sprite::initWithTexture(nullptr, Rect{}, false)) return false;
    definition_ = TextDefinition{text, fontName, fontSize, dimensions, hAlignment, vAlignment};
    return updateTexture();
}

void LabelTTF::setDefinition(const TextDefinition& definition) {
    if (definition == definition_) return;
    definition_ = definition;
    updateTexture();
}

void LabelTTF::setString(const std::string& text) {
    TextDefinition d = definition_;
    d.text = text;
    setDefinition(d);
}

void LabelTTF::setFontName(const std::string& fontName) {
    TextDefinition d = definition_;
    d.fontName = fontName;
    setDefinition(d);
}

void LabelTTF::setFontSize(float fontSize) {
    TextDefinition d = definition_;
    d.fontSize = fontSize;
    setDefinition(d);
}

void LabelTTF::setDimensions(const Size& dimensions) {
    TextDefinition d = definition_;
    d.dimensions = dimensions;
    setDefinition(d);
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    TextDefinition d = definition_;
    d.hAlignment = alignment;
    setDefinition(d);
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    TextDefinition d = definition_;
    d.vAlignment = alignment;
    setDefinition(d);
}

bool LabelTTF::updateTexture() {
    Director::setNeedsRedraw();
    ++renderCount_;
    TextBitmap& bitmap = scratchBitmap();
    if (!renderPicture(definition_, bitmap)) {
        // Nothing can be drawn (no usable face or size): show nothing rather than stale text.
        lineCount_ = 0;
        setTexture(nullptr);
        setTextureRect(Rect{});
        return false;
    }
    lineCount_ = bitmap.lineCount;
    const Rect rect{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    if (bitmap.width == 0 || bitmap.height == 0) {
        setTexture(nullptr);
        setTextureRect(rect);
        return true;
    }
    Texture2D* texture = texture_.get();
    if (texture && texture->getPixelsWide() == bitmap.width && texture->getPixelsHigh() == bitmap.height &&
        texture->getPixelFormat() == Texture2D::PixelFormat::RGBA8888) {
        texture->updateWithData(bitmap.rgba.data());
    } else {
        texture = Texture2D::createWithData(bitmap.rgba.data(), Texture2D::PixelFormat::RGBA8888,
                                            bitmap.width, bitmap.height, rect.size);
        // Without a GL context the label still knows its size; it just draws nothing.
        if (!texture) ENG_LOG_WARN(kTag, "no texture for the text '%s'", definition_.text.c_str());
    }
    releaseLargeScratch(bitmap);
    if (texture) texture->setRecreateFunction(redrawFunction(definition_));
    if (texture != texture_.get()) setTexture(texture);
    setTextureRect(rect);
    return true;
}

}  // namespace eng
