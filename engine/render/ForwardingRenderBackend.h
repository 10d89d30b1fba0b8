#pragma once
// A back end that hands everything on to another one: the base of back ends that watch the
// passes of a frame on their way to the device (a frame recording), overriding what they watch
// and calling the base for the rest. It draws on the other back end's device, so putting it
// in keeps every texture, program and target.
#include "engine/render/RenderBackend.h"

namespace eng {

class ForwardingRenderBackend : public RenderBackend {
  public:
    explicit ForwardingRenderBackend(RenderBackend& next) : next_(next) {}

    const void* device() const override { return next_.device(); }
    RenderBackend& next() const { return next_; }

    unsigned createTexture(PixelFormat format, int width, int height, const void* pixels, bool linear,
                           bool repeat) override;
    void updateTextureRows(unsigned texture, PixelFormat format, int width, int firstRow, int rowCount,
                           const void* rows) override;
    void setTextureFilter(unsigned texture, bool linear) override;
    void setTextureWrap(unsigned texture, bool repeat) override;
    void deleteTexture(unsigned texture) override;
    bool canRepeatAnySize() override;

    unsigned createProgram(const std::string& vertexSource, const std::string& fragmentSource) override;
    int uniformLocation(unsigned program, const char* name) override;
    void deleteProgram(unsigned program) override;

    unsigned createFramebuffer(unsigned texture, int width, int height, bool withDepth,
                               unsigned& depthBuffer) override;
    void deleteFramebuffer(unsigned framebuffer, unsigned depthBuffer) override;
    void clearFramebuffer(unsigned framebuffer, bool depth) override;
    bool readFramebuffer(unsigned framebuffer, int width, int height,
                         std::vector<uint8_t>& bottomUpRgba) override;

    TargetBinding currentTarget() override;
    void bindTarget(const TargetBinding& target) override;
    void beginFrame() override;
    void clear(const Color4F& color, bool depth) override;
    void drawQuads(const QuadDraw& draw) override;
    void drawMesh(const MeshDraw& draw) override;
    void setScissor(const PixelRect* rect) override;

    void resetState() override;
    void forgetState() override;
    void contextLost() override;

  private:
    RenderBackend& next_;
};

}  // namespace eng
