#pragma once
// A back end that draws nothing: it hands out names for textures, programs and targets and
// remembers where drawing goes, so that scenes build, step and count their draw calls without
// a GL context (logic tests, where pixels are not the point). Reading pixels back fails.
#include "engine/render/RenderBackend.h"

namespace eng {

class NullRenderBackend final : public RenderBackend {
  public:
    unsigned createTexture(PixelFormat, int, int, const void*, bool, bool) override { return ++lastName_; }
    void updateTextureRows(unsigned, PixelFormat, int, int, int, const void*) override {}
    void setTextureFilter(unsigned, bool) override {}
    void setTextureWrap(unsigned, bool) override {}
    void deleteTexture(unsigned) override {}
    bool canRepeatAnySize() override { return true; }

    unsigned createProgram(const std::string&, const std::string&) override { return ++lastName_; }
    int uniformLocation(unsigned, const char*) override { return -1; }
    void deleteProgram(unsigned) override {}

    unsigned createFramebuffer(unsigned, int, int, bool withDepth, unsigned& depthBuffer) override;
    void deleteFramebuffer(unsigned, unsigned) override {}
    void clearFramebuffer(unsigned, bool) override {}
    bool readFramebuffer(unsigned, int, int, std::vector<uint8_t>&) override { return false; }

    TargetBinding currentTarget() override { return target_; }
    void bindTarget(const TargetBinding& target) override { target_ = target; }
    void beginFrame() override {}
    void clear(const Color4F&, bool) override {}
    void drawQuads(const QuadDraw&) override {}
    void drawMesh(const MeshDraw&) override {}
    void setScissor(const PixelRect*) override {}

    void resetState() override {}
    void forgetState() override {}
    void contextLost() override {}

  private:
    unsigned lastName_ = 0;
    TargetBinding target_;
};

}  // namespace eng
