#pragma once
// What a run of director frames sent to the device, pass by pass and in order: a back end of
// the renderer that hands everything on to the one it was put in front of and keeps quad
// batches, meshes and primitives (as their vertex data), clears, and where drawing went
// (off-screen targets: render textures, grid captures; or the window) and the scissor of partial
// frames. A frame replay draws it
// again with plain GL; the counts tell how much of the frames it covers.
//
// Textures drawn with are held, so a replay can use them after the engine let them go; clear()
// lets go of them.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ForwardingRenderBackend.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace benchsupport {

class FrameRecording final : public eng::ForwardingRenderBackend {
  public:
    // Records in front of the renderer's back end as it is now.
    FrameRecording();
    ~FrameRecording() override;

    // An off-screen target, known by the device's name of the texture it draws into.
    struct Target {
        unsigned engineTexture = 0;
        int width = 0, height = 0;
        eng::PixelFormat format = eng::PixelFormat::RGBA8888;
    };
    // Target ops name the window with this index.
    static constexpr std::size_t kWindow = SIZE_MAX;
    enum class OpKind { Clear, Target, Quads, Draw, Scissor };
    struct Op {
        OpKind kind = OpKind::Quads;
        // Clear.
        bool depth = false;
        eng::Color4F color;
        // Target: an index into targets() (or kWindow), and the viewport in it.
        std::size_t target = kWindow;
        int viewport[4] = {0, 0, 0, 0};
        // Scissor: the rectangle drawing reaches from here on (partial redraw), or all when off.
        bool scissored = false;
        eng::PixelRect scissor;
        // Quads and Draw. Vertices are the frame's, from firstVertex; a Quads op has 4 a quad
        // and uses the shared quad indices, a Draw op its own indices (indexCount > 0) or none.
        eng::RefPtr<eng::Texture2D> texture;
        eng::BlendFunc blend;
        eng::Mat4 mvp;
        eng::Primitive primitive = eng::Primitive::Triangles;
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
        float pointSize = 1, lineWidth = 1;
        bool offscreen = false;
    };
    struct Frame {
        std::vector<eng::V3F_C4B_T2F> vertices;
        std::vector<uint16_t> indices;
        std::vector<Op> ops;
        // Draw calls the engine counted in this frame, and those of them the recording saw.
        unsigned int engineDraws = 0, observedDraws = 0;
        // The scissor the frame began with: a partial frame's clear reaches its first rectangle.
        bool startsScissored = false;
        eng::PixelRect startScissor;
    };

    // Puts the recording in as the renderer's back end, and takes it out again; each window
    // frame the director begins in between is one recorded frame.
    void start();
    void stop();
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
    // Draws the engine counted that the recording does not hold.
    double uncoveredPerFrame() const;

    void beginFrame() override;
    void bindTarget(const eng::TargetBinding& target) override;
    void clear(const eng::Color4F& color, bool depth) override;
    void drawQuads(const eng::QuadDraw& draw) override;
    void drawMesh(const eng::MeshDraw& draw) override;
    void setScissor(const eng::PixelRect* rect) override;

  private:
    bool recording() const { return recording_ && !frames_.empty(); }
    Frame& current() { return frames_.back(); }
    std::size_t targetFor(const eng::Texture2D& texture);
    // Appends one Draw op of the mesh's vertices [first, first + count).
    void recordMesh(const eng::MeshDraw& draw, std::size_t first, std::size_t count);

    std::vector<Frame> frames_;
    std::vector<Target> targets_;
    bool recording_ = false;
    // Whether drawing goes into an off-screen target now.
    bool offscreen_ = false;
    bool scissored_ = false;
    eng::PixelRect scissor_;
    std::size_t quads_ = 0, offscreenOps_ = 0, directDraws_ = 0;
};

}  // namespace benchsupport
