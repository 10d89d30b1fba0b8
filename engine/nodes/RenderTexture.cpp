/*
 * Draws nodes into an off-screen texture and shows the result through a child sprite. begin()
 * pushes the target, a projection and a fresh model-view onto the renderer, and end() pops them in
 * reverse order, so the calls must come in pairs. begun_ guards that pairing, and while it is set
 * the node is not drawn. Reading back goes through readFramebuffer(), which yields rows from the
 * bottom, and readPixels() turns them over for pictures and files.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

#include <cstring>

namespace eng {

namespace {

constexpr const char* kTag = "RenderTexture";
// Deep enough for the 3D grid effects that draw through render textures.
constexpr float kProjectionDepth = 1024;

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     bool withDepthBuffer) {
    auto* renderTexture = new RenderTexture(withDepthBuffer);
    if (!renderTexture->initWithSize(width, height, format)) {
        renderTexture->release();
        return nullptr;
    }
    renderTexture->autorelease();
    return renderTexture;
}

// A pair left open is closed here, because otherwise the renderer's stacks would keep the entries
// begin() pushed for a target that is going away.
RenderTexture::~RenderTexture() {
    if (begun_) {
        ENG_LOG_WARN(kTag, "destroyed between begin and end");
        end();
    }
}

bool RenderTexture::initWithSize(int width, int height, Texture2D::PixelFormat format) {
    ENG_FAIL_COND_V(width <= 0 || height <= 0, false);
    if (format == Texture2D::PixelFormat::A8) {
        ENG_LOG_ERROR(kTag, "an alpha-only texture cannot be drawn into");
        return false;
    }
    if (!Image::checkSize(width, height, "render texture")) return false;
    // Storage without an upload; the framebuffer clears it, which costs no client memory.
    Texture2D* texture =
        Texture2D::createWithData(nullptr, format, width, height, Size(float(width), float(height)));
    if (!texture) return false;
    target_.setTexture(texture);
    pixelsWide_ = width;
    pixelsHigh_ = height;
    // Widened before multiplying, so large sizes cannot overflow int. The limit is inclusive: 1024
    // × 1024 is 1048576 pixels and is kept, 2048 × 1024 is not.
    keepContent_ = std::size_t(width) * height <= std::size_t(kKeepContentMaxPixels);
    if (!target_.clearStorage()) return false;

    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    sprite->setFlipY(true);
    // Set after creation, because the sprite picks its blend function from the texture's own
    // premultiplied flag when the texture is assigned.
    sprite->setBlendFunc(BlendFunc::alphaPremultiplied());
    sprite_ = sprite;
    addChild(sprite);
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::begin() {
    if (begun_) {
        ENG_LOG_WARN(kTag, "begin while already begun");
        return;
    }
    Renderer& renderer = Renderer::getInstance();
    // When the target cannot be pushed, nothing else is pushed and begun_ stays false, so a
    // following end() only warns and pops nothing.
    if (!renderer.pushRenderTarget(target_)) return;
    // One unit is one pixel, with the origin at the bottom left of the texture.
    renderer.pushProjection(Mat4::orthographic(0, float(pixelsWide_), 0, float(pixelsHigh_),
                                               -kProjectionDepth, kProjectionDepth));
    // Whatever is drawn inside starts from the window's origin, not from the node that began.
    renderer.pushModelView(Mat4{});
    begun_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (!begun_) return;
    Renderer::getInstance().clear(Color4F(r, g, b, a), target_.hasDepth());
}

void RenderTexture::end() {
    if (!begun_) {
        ENG_LOG_WARN(kTag, "end without begin");
        return;
    }
    Renderer& renderer = Renderer::getInstance();
    // Quads still queued belong to this texture, so they must go out before its target is read or
    // popped.
    renderer.flush();
    if (keepContent_) {
        // The previous copy's storage is reused: a steady re-render allocates nothing.
        std::vector<uint8_t> content = getTexture()->takeKeptPixels();
        // The old copy has already been taken out, so a failed read leaves no copy rather than an
        // outdated one.
        if (readFramebuffer(content)) getTexture()->keepPixels(std::move(content));
    }
    renderer.popModelView();
    renderer.popProjection();
    renderer.popRenderTarget();
    begun_ = false;
}

void RenderTexture::setKeepContent(bool keep) {
    keepContent_ = keep;
    if (!keep) getTexture()->takeKeptPixels();
}

// Works whatever keepContent_ says and leaves that setting alone. Refused between begin() and
// end(), where the picture may be half drawn.
bool RenderTexture::keepCurrentContent() {
    if (begun_) {
        ENG_LOG_WARN(kTag, "content kept while drawing");
        return false;
    }
    std::vector<uint8_t> content = getTexture()->takeKeptPixels();
    if (!readFramebuffer(content)) return false;
    getTexture()->keepPixels(std::move(content));
    return true;
}

// Passes through end(), so with keeping on, the cleared picture also becomes the kept copy.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

bool RenderTexture::readFramebuffer(std::vector<uint8_t>& bottomUpRgba) const {
    Renderer::getInstance().flush();
    return target_.readPixels(bottomUpRgba);
}

bool RenderTexture::readPixels(std::vector<uint8_t>& rgba) const {
    if (!readFramebuffer(rgba)) return false;
    const std::size_t stride = std::size_t(pixelsWide_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays
    // in place.
    for (int y = 0; y < pixelsHigh_ / 2; ++y) {
        uint8_t* a = rgba.data() + std::size_t(y) * stride;
        uint8_t* b = rgba.data() + std::size_t(pixelsHigh_ - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return true;
}

Image* RenderTexture::newImage() const {
    std::vector<uint8_t> rgba;
    if (!readPixels(rgba)) return nullptr;
    Image* image = Image::create();
    if (!image->initWithRawData(rgba.data(), rgba.size(), pixelsWide_, pixelsHigh_, true)) return nullptr;
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    // The name is checked first, so an unusable extension fails before the costly read back.
    if (Image::formatForFilename(path) == Image::Format::Unknown) {
        ENG_LOG_ERROR(kTag, "cannot save %s: the extension names no known picture format", path.c_str());
        return false;
    }
    Image* image = newImage();
    if (!image) {
        ENG_LOG_ERROR(kTag, "cannot read the picture back for %s", path.c_str());
        return false;
    }
    return image->saveToFile(path);
}

void RenderTexture::visit() {
    // Drawing a texture into itself is undefined in GL.
    if (begun_) return;
    Node::visit();
}

}  // namespace eng
