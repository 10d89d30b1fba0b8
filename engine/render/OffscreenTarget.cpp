/*
 * Keeps a back end framebuffer for a texture, made on demand. prepare() reuses or rebuilds it, and
 * clearStorage() calls that itself; readPixels() and binding() take what is there, so prepare()
 * has to succeed before them. Names count as live only while the stored generation matches the
 * renderer's.
 */
#include "engine/render/OffscreenTarget.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

OffscreenTarget::~OffscreenTarget() {
    releaseFramebuffer();
}

void OffscreenTarget::setTexture(Texture2D* texture) {
    if (texture == texture_.get()) return;
    releaseFramebuffer();
    texture_ = texture;
}

bool OffscreenTarget::isCurrent() const {
    // A new target's generation is 0, like the renderer's at the start, so the name has to be
    // tested too.
    return framebuffer_ && generation_ == Renderer::getInstance().getContextGeneration();
}

void OffscreenTarget::releaseFramebuffer() {
    // Names from a lost context are not ours to delete any more.
    if (isCurrent()) Renderer::getInstance().backend().deleteFramebuffer(framebuffer_, depthBuffer_);
    framebuffer_ = depthBuffer_ = attachedTexture_ = 0;
}

bool OffscreenTarget::prepare() {
    ENG_FAIL_COND_V(!texture_, false);
    const unsigned name = texture_->getName();
    // A texture reloaded from name 5 to 8 fails here and gets a new framebuffer, even in the same
    // context.
    if (isCurrent() && attachedTexture_ == name) return true;
    releaseFramebuffer();
    Renderer& renderer = Renderer::getInstance();
    framebuffer_ = renderer.backend().createFramebuffer(name, texture_->getPixelsWide(),
                                                        texture_->getPixelsHigh(), withDepth_, depthBuffer_);
    // With framebuffer_ at 0, the next call tries again.
    if (!framebuffer_) return false;
    attachedTexture_ = name;
    generation_ = renderer.getContextGeneration();
    return true;
}

bool OffscreenTarget::clearStorage() {
    if (!prepare()) return false;
    Renderer::getInstance().backend().clearFramebuffer(framebuffer_, withDepth_);
    texture_->noteContentChanged();
    return true;
}

bool OffscreenTarget::readPixels(std::vector<uint8_t>& bottomUpRgba) const {
    if (!isCurrent() || !texture_) return false;
    return Renderer::getInstance().backend().readFramebuffer(framebuffer_, texture_->getPixelsWide(),
                                                             texture_->getPixelsHigh(), bottomUpRgba);
}

TargetBinding OffscreenTarget::binding() const {
    TargetBinding target;
    target.framebuffer = framebuffer_;
    if (texture_) {
        target.viewport[2] = texture_->getPixelsWide();
        target.viewport[3] = texture_->getPixelsHigh();
    }
    // Not a held reference: popRenderTarget() calls through it, so the texture must outlive the
    // push.
    target.texture = texture_.get();
    return target;
}

}  // namespace eng
