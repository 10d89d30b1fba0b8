/*
 * Passes each call with its arguments unchanged to the wrapped back end and returns that one's
 * answer. Nothing is cached or recorded here, so texture, program and framebuffer names, bindings
 * and failures are those of next_. A derived class overrides the calls it watches and calls the
 * base version to let them through; one that doesn't keeps the call from reaching the device.
 * next_ is held by reference, so it must outlive this object.
 */
#include "engine/render/ForwardingRenderBackend.h"

namespace eng {

unsigned ForwardingRenderBackend::createTexture(PixelFormat format, int width, int height, const void* pixels,
                                                bool linear, bool repeat) {
    return next_.createTexture(format, width, height, pixels, linear, repeat);
}

void ForwardingRenderBackend::updateTextureRows(unsigned texture, PixelFormat format, int width, int firstRow,
                                                int rowCount, const void* rows) {
    next_.updateTextureRows(texture, format, width, firstRow, rowCount, rows);
}

void ForwardingRenderBackend::setTextureFilter(unsigned texture, bool linear) {
    next_.setTextureFilter(texture, linear);
}

void ForwardingRenderBackend::setTextureWrap(unsigned texture, bool repeat) {
    next_.setTextureWrap(texture, repeat);
}

void ForwardingRenderBackend::deleteTexture(unsigned texture) {
    next_.deleteTexture(texture);
}

bool ForwardingRenderBackend::canRepeatAnySize() {
    return next_.canRepeatAnySize();
}

unsigned ForwardingRenderBackend::createProgram(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    return next_.createProgram(vertexSource, fragmentSource);
}

int ForwardingRenderBackend::uniformLocation(unsigned program, const char* name) {
    return next_.uniformLocation(program, name);
}

void ForwardingRenderBackend::deleteProgram(unsigned program) {
    next_.deleteProgram(program);
}

// depthBuffer is an output that next_ fills in; the caller needs it again for deleteFramebuffer.
unsigned ForwardingRenderBackend::createFramebuffer(unsigned texture, int width, int height, bool withDepth,
                                                    unsigned& depthBuffer) {
    return next_.createFramebuffer(texture, width, height, withDepth, depthBuffer);
}

void ForwardingRenderBackend::deleteFramebuffer(unsigned framebuffer, unsigned depthBuffer) {
    next_.deleteFramebuffer(framebuffer, depthBuffer);
}

void ForwardingRenderBackend::clearFramebuffer(unsigned framebuffer, bool depth) {
    next_.clearFramebuffer(framebuffer, depth);
}

bool ForwardingRenderBackend::readFramebuffer(unsigned framebuffer, int width, int height,
                                              std::vector<uint8_t>& bottomUpRgba) {
    return next_.readFramebuffer(framebuffer, width, height, bottomUpRgba);
}

// Asks next_ each time, so a bindTarget that a derived class holds back does not show in the
// answer.
TargetBinding ForwardingRenderBackend::currentTarget() {
    return next_.currentTarget();
}

void ForwardingRenderBackend::bindTarget(const TargetBinding& target) {
    next_.bindTarget(target);
}

// Whatever next_ calls on itself while beginning the frame stays inside next_ and does not come
// back through overrides on this object.
void ForwardingRenderBackend::beginFrame() {
    next_.beginFrame();
}

void ForwardingRenderBackend::clear(const Color4F& color, bool depth) {
    next_.clear(color, depth);
}

void ForwardingRenderBackend::drawQuads(const QuadDraw& draw) {
    next_.drawQuads(draw);
}

void ForwardingRenderBackend::drawMesh(const MeshDraw& draw) {
    next_.drawMesh(draw);
}

void ForwardingRenderBackend::resetState() {
    next_.resetState();
}

void ForwardingRenderBackend::forgetState() {
    next_.forgetState();
}

void ForwardingRenderBackend::contextLost() {
    next_.contextLost();
}

// The pointer goes on as it is, null included, so its meaning is left to next_.
void ForwardingRenderBackend::setScissor(const PixelRect* rect) {
    next_.setScissor(rect);
}

}  // namespace eng
