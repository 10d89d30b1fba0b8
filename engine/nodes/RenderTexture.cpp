#include "engine/nodes/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

#include <cstring>

namespace eng {

namespace {

constexpr const char* kTag = "RenderTexture";
// Deep enough for the 3D grid effects that draw through render textures.
constexpr float kProjectionDepth = 1024;
constexpr int kMaxPendingErrors = 16;

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     bool withDepthBuffer) {
    auto* renderTexture = new RenderTexture();
    if (!renderTexture->initWithSize(width, height, format, withDepthBuffer)) {
        renderTexture->release();
        return nullptr;
    }
    renderTexture->autorelease();
    return renderTexture;
}

RenderTexture::~RenderTexture() {
    if (begun_) {
        ENG_LOG_WARN(kTag, "destroyed between begin and end");
        end();
    }
    deleteFramebuffer();
}

bool RenderTexture::initWithSize(int width, int height, Texture2D::PixelFormat format, bool withDepthBuffer) {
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
    texture_ = texture;
    pixelsWide_ = width;
    pixelsHigh_ = height;
    withDepth_ = withDepthBuffer;
    keepContent_ = std::size_t(width) * height <= std::size_t(kKeepContentMaxPixels);
    if (!ensureFramebuffer()) return false;
    clearStorage();

    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    sprite->setFlipY(true);
    sprite->setBlendFunc(BlendFunc::alphaPremultiplied());
    sprite_ = sprite;
    addChild(sprite);
    setContentSize(Size(float(width), float(height)));
    return true;
}

bool RenderTexture::ensureFramebuffer() {
    Renderer& renderer = Renderer::getInstance();
    const bool sameContext = framebuffer_ && generation_ == renderer.getContextGeneration();
    if (sameContext && attachedTexture_ == texture_->getName()) return true;
    // Names from a lost context are not ours to delete any more.
    if (sameContext) deleteFramebuffer();
    framebuffer_ = depthBuffer_ = 0;
    generation_ = renderer.getContextGeneration();

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    if (withDepth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, pixelsWide_, pixelsHigh_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    attachedTexture_ = texture_->getName();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENG_LOG_ERROR(kTag, "the %dx%d framebuffer is incomplete (0x%x)", pixelsWide_, pixelsHigh_, status);
        deleteFramebuffer();
        return false;
    }
    return true;
}

void RenderTexture::clearStorage() {
    GLint previous = 0;
    GLfloat clearColor[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (withDepth_ ? GL_DEPTH_BUFFER_BIT : 0));
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void RenderTexture::deleteFramebuffer() {
    if (generation_ == Renderer::getInstance().getContextGeneration()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    }
    framebuffer_ = depthBuffer_ = 0;
    attachedTexture_ = 0;
}

void RenderTexture::begin() {
    if (begun_) {
        ENG_LOG_WARN(kTag, "begin while already begun");
        return;
    }
    if (!ensureFramebuffer()) return;
    Renderer& renderer = Renderer::getInstance();
    Renderer::RenderTarget target;
    target.framebuffer = framebuffer_;
    target.viewport[2] = pixelsWide_;
    target.viewport[3] = pixelsHigh_;
    renderer.pushRenderTarget(target);
    renderer.pushProjection(Mat4::orthographic(0, float(pixelsWide_), 0, float(pixelsHigh_),
                                               -kProjectionDepth, kProjectionDepth));
    // Whatever is drawn inside starts from the window's origin, not from the node that began.
    renderer.pushModelView(Mat4{});
    begun_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (!begun_) return;
    Renderer::getInstance().clear(GL_COLOR_BUFFER_BIT | (withDepth_ ? GL_DEPTH_BUFFER_BIT : 0),
                                  Color4F(r, g, b, a));
}

void RenderTexture::end() {
    if (!begun_) {
        ENG_LOG_WARN(kTag, "end without begin");
        return;
    }
    Renderer& renderer = Renderer::getInstance();
    renderer.flush();
    if (keepContent_) {
        // The previous copy's storage is reused: a steady re-render allocates nothing.
        std::vector<uint8_t> content = texture_->takeKeptPixels();
        if (readFramebuffer(content)) texture_->keepPixels(std::move(content));
    }
    renderer.popModelView();
    renderer.popProjection();
    renderer.popRenderTarget();
    begun_ = false;
}

void RenderTexture::setKeepContent(bool keep) {
    keepContent_ = keep;
    if (!keep) texture_->takeKeptPixels();
}

bool RenderTexture::keepCurrentContent() {
    if (begun_) {
        ENG_LOG_WARN(kTag, "content kept while drawing");
        return false;
    }
    std::vector<uint8_t> content = texture_->takeKeptPixels();
    if (!readFramebuffer(content)) return false;
    texture_->keepPixels(std::move(content));
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

bool RenderTexture::readFramebuffer(std::vector<uint8_t>& bottomUpRgba) const {
    if (!framebuffer_ || generation_ != Renderer::getInstance().getContextGeneration()) return false;
    Renderer::getInstance().flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    bottomUpRgba.resize(std::size_t(pixelsWide_) * pixelsHigh_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Earlier errors are not this call's; the count bounds the drain should GL keep reporting.
    for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i) {
    }
    glReadPixels(0, 0, pixelsWide_, pixelsHigh_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUpRgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return glGetError() == GL_NO_ERROR;
}

bool RenderTexture::readPixels(std::vector<uint8_t>& rgba) const {
    if (!readFramebuffer(rgba)) return false;
    const std::size_t stride = std::size_t(pixelsWide_) * 4;
    std::vector<uint8_t> row(stride);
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
