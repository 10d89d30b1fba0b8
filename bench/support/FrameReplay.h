#pragma once
// A plain-GL program that draws recorded frames again: every pass as the engine drew it, with
// the same quads and meshes, textures, blending, projections and target sizes, and nothing a
// real renderer could skip. Each off-screen target of the recording gets a texture and
// framebuffer of its own of the same size and format; draws that sampled the engine's target
// sample the replay's. Per frame one vertex buffer upload (a real frame's vertices move), one
// static index buffer, one draw call per run of the same texture, blend and projection, one per
// mesh or primitive, and the window cleared as the director clears it.
#include "bench/support/FrameRecording.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

namespace benchsupport {

class FrameReplay {
  public:
    FrameReplay() = default;
    FrameReplay(const FrameReplay&) = delete;
    FrameReplay& operator=(const FrameReplay&) = delete;
    ~FrameReplay();

    // windowFramebuffer and the size: where the director draws its frames.
    bool init(const FrameRecording& recording, GLuint windowFramebuffer, int width, int height);
    // Draws recorded frame `index` (modulo the frames recorded); returns its draw calls.
    unsigned int frame(std::size_t index);
    // Draw calls per frame over the recorded frames, on average.
    double drawsPerFrame() const;

  private:
    struct Program {
        GLuint name = 0;
        GLint mvp = -1, pointSize = -1;
    };
    struct Target {
        GLuint texture = 0, framebuffer = 0;
    };
    static Program link(const char* fragmentSource);
    GLuint textureFor(const eng::Texture2D* texture) const;

    const FrameRecording* recording_ = nullptr;
    Program textured_, colored_;
    std::vector<Target> targets_;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    // Where each frame's own indices start in the index buffer, in indices.
    std::vector<std::size_t> frameIndexBase_;
    std::vector<unsigned int> drawsPerFrame_;
    GLuint windowFramebuffer_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace benchsupport
