#pragma once
// What a run of director frames sent to the GL, pass by pass and in order, as the renderer's
// observer saw it: quad batches, direct draws of meshes and primitives (as their vertex data),
// clears, and off-screen targets begun and ended (render textures, grid captures). A frame
// replay draws it again with plain GL; the counts tell how much of the frames it covers.
//
// Textures drawn with are held, so a replay can use them after the engine let them go; clear()
// lets go of them.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdio>
#include <vector>

namespace benchsupport {

class FrameRecording : public eng::Renderer::Observer {
  public:
    // An off-screen target, known by the GL texture its framebuffer draws into.
    struct Target {
        GLuint engineTexture = 0;
        int width = 0, height = 0;
        eng::Texture2D::PixelFormat format = eng::Texture2D::PixelFormat::RGBA8888;
    };
    enum class OpKind { Clear, PushTarget, PopTarget, Quads, Draw };
    struct Op {
        OpKind kind = OpKind::Quads;
        // Clear.
        GLbitfield mask = 0;
        eng::Color4F color;
        // PushTarget: an index into targets(), and the viewport in it.
        std::size_t target = 0;
        GLint viewport[4] = {0, 0, 0, 0};
        // Quads and Draw. Vertices are the frame's, from firstVertex; a Quads op has 4 a quad
        // and uses the shared quad indices, a Draw op its own indices (indexCount > 0) or none.
        eng::RefPtr<eng::Texture2D> texture;
        eng::BlendFunc blend;
        eng::Mat4 mvp;
        GLenum mode = GL_TRIANGLES;
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
        float pointSize = 1, lineWidth = 1;
        bool offscreen = false;
    };
    struct Frame {
        std::vector<eng::V3F_C4B_T2F> vertices;
        std::vector<GLushort> indices;
        std::vector<Op> ops;
        // Draw calls the engine counted in this frame, and those of them the observer saw.
        unsigned int engineDraws = 0, observedDraws = 0;
    };

    // Observes the renderer from here on; each beginFrame .. endFrame pair is one frame.
    void start();
    void stop();
    void beginFrame();
    void endFrame(unsigned int engineDrawCalls);

    const std::vector<Frame>& frames() const { return frames_; }
    const std::vector<Target>& targets() const { return targets_; }
    // One line an op of frame `index`: what it drew, where, with how many vertices.
    void print(std::FILE* out, std::size_t index) const;
    // Lets go of the textures held (the counts stay).
    void clear();

    // Per recorded frame, on average.
    double quadsPerFrame() const;
    double offscreenOpsPerFrame() const;
    double directDrawsPerFrame() const;
    // Draws the engine made that the recording does not hold (direct GL drawing that does not
    // report itself).
    double uncoveredPerFrame() const;

    void quadsFlushed(eng::Texture2D* texture, eng::GLProgram* program, eng::BlendFunc blend,
                      const eng::V3F_C4B_T2F_Quad* quads, std::size_t count) override;
    void directDraw(const eng::Renderer::DirectDraw& draw, const eng::Mat4& mvp) override;
    void cleared(GLbitfield mask, const eng::Color4F& color) override;
    void targetPushed(const eng::Renderer::RenderTarget& target) override;
    void targetPopped() override;

  private:
    Frame& current() { return frames_.back(); }
    std::size_t targetFor(GLuint engineTexture, int width, int height);

    std::vector<Frame> frames_;
    std::vector<Target> targets_;
    // Targets begun and not ended, innermost last.
    std::vector<std::size_t> open_;
    bool recording_ = false;
    std::size_t quads_ = 0, offscreenOps_ = 0, directDraws_ = 0;
};

}  // namespace benchsupport
