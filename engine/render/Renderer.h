#pragma once
// Everything drawn goes through here to the back end (RenderBackend). Textured quads batch:
// consecutive quads with the same texture, program and blend state go to the device in one
// draw call. Drawers of their own meshes (the ripple surface, lines, primitives) and of quads
// that do not batch (particle systems) describe them here instead, and off-screen targets are
// pushed and popped here. Every draw is counted, so tests and benchmarks can check batching.
// The vertex storage is kept between frames.
//
// The renderer also keeps the context generation: objects holding the device's names (textures,
// programs, off-screen targets) compare it to know whether their names are still theirs.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DeferredFrame.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

#include <vector>

namespace eng {

class GLProgram;
class OffscreenTarget;
class Texture2D;

class Renderer {
  public:
    static Renderer& getInstance();

    // --- The back end ---------------------------------------------------------------------
    // Using the device outside the passes in the middle of a partial frame draws what the
    // frame holds first, whole (see DeferredFrame).
    RenderBackend& backend();
    // nullptr puts the GL back end back. A back end of another device starts a new context
    // generation, as a lost context does: names made by the old one are not the new one's.
    void setBackend(RenderBackend* backend);

    // --- Drawing --------------------------------------------------------------------------
    // Appends quads already in world space (the caller applies its model-view).
    void drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend, const V3F_C4B_T2F_Quad* quads,
                   std::size_t count);
    // Appends quads in a node's space: each vertex is transformed by modelView first.
    void drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend, const V3F_C4B_T2F_Quad* quads,
                   std::size_t count, const AffineTransform& modelView);
    // Draws quads in the current model-view's space now, after what is batched, in draw calls
    // of their own (a particle system's, refilled every frame).
    void drawQuadsUnbatched(Texture2D* texture, GLProgram* program, BlendFunc blend,
                            const V3F_C4B_T2F_Quad* quads, std::size_t count);
    // Draws a mesh in the current model-view's space now, after what is batched, as one draw
    // call; its mvp is set here.
    void drawMesh(MeshDraw mesh);
    // Sends what is batched; called before a target, projection or draw of its own and at the
    // end of a frame.
    void flush();
    // The window's frame begins, before anything is drawn: its colour is cleared.
    void beginWindowFrame();
    // Clears the current target with `color`, keeping the device's clear colour as it was.
    void clear(const Color4F& color, bool depth = false);

    // --- Partial redraw ---------------------------------------------------------------------
    // A frame into a target that keeps its pixels between frames draws only where it differs
    // from the frame before (DeferredFrame): beginFrame opens one, when partial redraw is on and
    // the target keeps its pixels, and says whether it did; settleFrame draws what the frame
    // holds (the frame's damage is known then); endFrame closes it. Frames into a target that
    // does not keep its pixels are drawn whole, and the one after them as well.
    bool beginFrame(bool targetKeepsPixels);
    void settleFrame();
    void endFrame();
    bool isFrameOpen() const { return frame_.isOpen(); }
    // The target's pixels are not the last frame's (a new surface): the next frame is whole.
    void forgetFramePixels();
    // On unless THEMECORE_FULL_REDRAW=1 is in the environment.
    void setPartialRedrawEnabled(bool enabled);
    bool isPartialRedrawEnabled() const { return partialRedraw_; }
    // The last closed frame's damage and cost.
    const DeferredFrame::Stats& lastFrameStats() const { return frame_.lastStats(); }
    const DamageRegion& lastFrameDamage() const { return frame_.lastDamage(); }

    // --- Transforms ------------------------------------------------------------------------
    // The projection for the current render target (window or render texture).
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const { return projection_; }
    void pushProjection(const Mat4& projection);
    void popProjection();
    // The model-view of the node being drawn (node space to world); nodes push their
    // transform around draw().
    const Mat4& getModelView() const { return modelViewStack_.back(); }
    // The model-view's 2D part (x, y and the translation): all a flat drawer needs.
    AffineTransform getModelViewAffine() const;
    void pushModelView(const Mat4& modelView);
    // Pushes the current model-view followed by a node's transform to its parent.
    void pushModelView(const AffineTransform& nodeToParent);
    void popModelView();

    // Draw calls since the last reset.
    unsigned int drawCallCount() const { return drawCalls_; }
    void resetDrawCallCount() { drawCalls_ = 0; }

    // --- Off-screen targets ---------------------------------------------------------------
    // Targets stack up: each push draws into its texture from then on, each pop goes back to
    // the one below, or to the window when none is left. False (and nothing pushed) when the
    // target's framebuffer cannot be made.
    bool pushRenderTarget(OffscreenTarget& target);
    void popRenderTarget();
    bool isRenderTargetActive() const { return !renderTargets_.empty(); }
    const TargetBinding* currentRenderTarget() const {
        return renderTargets_.empty() ? nullptr : &renderTargets_.back();
    }
    // The viewport drawing goes into now: the current target's, else the window's.
    void currentViewport(int viewport[4]) const;

    // --- The context ----------------------------------------------------------------------
    // Drops the device's names after a context loss (they are invalid now) and starts a new
    // context generation.
    void invalidateGLObjects();
    unsigned long long getContextGeneration() const { return contextGeneration_; }

  private:
    Renderer();
    // Room for count more quads in the batch of this texture, program and blend, the batch
    // sent first when it is of another; nullptr without a program.
    V3F_C4B_T2F_Quad* appendQuads(Texture2D* texture, GLProgram* program, BlendFunc blend, std::size_t count);
    // Counts and sends one quad draw.
    void sendQuads(QuadDraw& draw);
    void bindTarget(const TargetBinding& target);

    RenderBackend* backend_;
    DeferredFrame frame_;
    bool partialRedraw_ = true;
    // Frames damaged whole one after another (a scene animated all over) and the frames left
    // to draw whole without footprints before partial redraw looks again.
    int wholeFrames_ = 0, restFrames_ = 0;
    // The batch: its first quadCount_ quads (the storage only grows, so that appending writes
    // the vertices once, without clearing them first).
    std::vector<V3F_C4B_T2F_Quad> quads_;
    std::size_t quadCount_ = 0;
    // Held: a cache purge between a draw and the flush (a host task does that) must not free them.
    RefPtr<Texture2D> texture_;
    RefPtr<GLProgram> program_;
    BlendFunc blend_;
    Mat4 projection_;
    std::vector<Mat4> projectionStack_;
    std::vector<Mat4> modelViewStack_{Mat4{}};
    unsigned int drawCalls_ = 0;
    unsigned long long contextGeneration_ = 0;
    std::vector<TargetBinding> renderTargets_;
    // What the window target was when the first render target began.
    TargetBinding windowTarget_;
};

}  // namespace eng
