#pragma once
// The GL ES 2.0 back end: every GL call of the engine's drawing is here (the GL view and the
// wallpaper export's EGL image aside). Quads go through one vertex buffer refilled per draw and
// one index buffer of the quad pattern; meshes are drawn from the drawer's own arrays.
#include "engine/render/RenderBackend.h"

#include <GLES2/gl2.h>

#include <vector>

namespace eng {

class GLRenderBackend final : public RenderBackend {
  public:
    static GLRenderBackend& getInstance();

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
    GLRenderBackend() = default;
    void ensureQuadBuffers(std::size_t quadCount);
    // The program in use with its uniforms for the draw.
    void useProgram(const GLProgram& program, const Mat4& mvp);
    void setLineWidth(float width);

    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    std::vector<GLushort> quadIndices_;
    // What glLineWidth was last given; negative when unknown.
    float lineWidth_ = -1;
};

}  // namespace eng
