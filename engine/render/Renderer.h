#pragma once
// Batches textured quads: consecutive quads with the same texture, program and blend state go
// to the GL in one draw call. Every draw (batched or not) is counted, so tests and benchmarks
// can check batching. The vertex storage is kept between frames.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <GLES2/gl2.h>

#include <vector>

namespace eng {

class GLProgram;
class Texture2D;

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaPremultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
    static constexpr BlendFunc disable() { return {GL_ONE, GL_ZERO}; }
};

struct V3F_C4B_T2F {
    float x, y, z;
    Color4B color;
    float u, v;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl, br, tl, tr;
};

class Renderer {
  public:
    static Renderer& getInstance();

    // Appends quads already in world space (the caller applies its model-view).
    void drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend, const V3F_C4B_T2F_Quad* quads,
                   std::size_t count);
    // Appends quads in a node's space: each vertex is transformed by modelView first.
    void drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend, const V3F_C4B_T2F_Quad* quads,
                   std::size_t count, const AffineTransform& modelView);
    // Sends what is batched; called before any direct GL drawing and at the end of a frame.
    void flush();

    // The projection for the current render target (window or render texture).
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const { return projection_; }
    void pushProjection(const Mat4& projection);
    void popProjection();

    // The model-view of the node being drawn (node space to world). Direct GL drawing uses
    // getProjection() * getModelView(); nodes push their transform around draw().
    const Mat4& getModelView() const { return modelViewStack_.back(); }
    void pushModelView(const Mat4& modelView);
    void popModelView();
    // Draw calls since the last reset, including those of direct GL drawing that reports itself.
    unsigned int drawCallCount() const { return drawCalls_; }
    void resetDrawCallCount() { drawCalls_ = 0; }
    void countDrawCall() { ++drawCalls_; }

    // Sees every pass of a frame as it goes to the GL: quad batches (in world space;
    // getProjection() and currentRenderTarget() tell where they land), direct draws of their
    // own vertex data, clears and off-screen targets begun and ended. Benchmarks record a frame
    // with it to replay it with plain GL. Without an observer (the default) nothing is built.
    struct RenderTarget;
    struct DirectDraw;
    class Observer {
      public:
        virtual ~Observer() = default;
        virtual void quadsFlushed(Texture2D* texture, GLProgram* program, BlendFunc blend,
                                  const V3F_C4B_T2F_Quad* quads, std::size_t count) = 0;
        // mvp: the projection × model-view the draw used.
        virtual void directDraw(const DirectDraw& draw, const Mat4& mvp) = 0;
        virtual void cleared(GLbitfield mask, const Color4F& color) = 0;
        virtual void targetPushed(const RenderTarget& target) = 0;
        virtual void targetPopped() = 0;
    };
    void setObserver(Observer* observer) { observer_ = observer; }
    bool isObserved() const { return observer_ != nullptr; }
    // Direct drawers of quads in node space (particle systems) report them here, so the
    // observer sees them in order; does nothing without an observer.
    void observeDirectQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                            const V3F_C4B_T2F_Quad* quads, std::size_t count, const Mat4& modelView);

    // One direct draw call of a drawer's own vertex arrays (meshes, primitives), described for
    // the observer. Arrays are tightly packed, one entry per vertex.
    struct DirectDraw {
        GLenum mode = GL_TRIANGLES;
        Texture2D* texture = nullptr;  // nullptr: untextured
        BlendFunc blend;
        const float* positions = nullptr;
        int positionSize = 2;  // floats per position: 2 or 3
        const float* texCoords = nullptr;
        const Color4B* colors = nullptr;
        Color4F color{1, 1, 1, 1};  // every vertex's (premultiplied) colour when colors is null
        float pointSize = 1;
        float lineWidth = 1;
        // The vertices drawn are [first, first + count) or, with indices, those indexed.
        std::size_t first = 0, count = 0;
        const GLushort* indices = nullptr;
        std::size_t indexCount = 0;
    };
    // Reports a direct draw in the current projection × model-view; nothing without an observer.
    void observeDirectDraw(const DirectDraw& draw) {
        if (observer_) observer_->directDraw(draw, projection_ * getModelView());
    }
    // Clears the current target with `color`, keeping the GL's clear colour as it was.
    void clear(GLbitfield mask, const Color4F& color);

    // Drops GL objects after a context loss (their names are invalid now) and starts a new
    // context generation: holders of their own GL objects compare generations to know whether
    // their names are still theirs to use or delete.
    void invalidateGLObjects();
    unsigned long long getContextGeneration() const { return contextGeneration_; }

    // Off-screen targets (render textures) stack up: each begin pushes its framebuffer and
    // viewport, each end pops and restores the one below, or the view when none is left.
    struct RenderTarget {
        GLuint framebuffer = 0;
        GLint viewport[4] = {0, 0, 0, 0};
    };
    void pushRenderTarget(const RenderTarget& target);
    void popRenderTarget();
    bool isRenderTargetActive() const { return !renderTargets_.empty(); }
    const RenderTarget* currentRenderTarget() const {
        return renderTargets_.empty() ? nullptr : &renderTargets_.back();
    }

  private:
    Renderer() = default;
    void ensureBuffers(std::size_t quadCount);
    void applyRenderTarget(const RenderTarget& target);

    std::vector<V3F_C4B_T2F_Quad> quads_;
    std::vector<GLushort> indices_;
    // Held: a cache purge between a draw and the flush (a host task does that) must not free them.
    RefPtr<Texture2D> texture_;
    RefPtr<GLProgram> program_;
    BlendFunc blend_;
    Mat4 projection_;
    std::vector<Mat4> projectionStack_;
    std::vector<Mat4> modelViewStack_{Mat4{}};
    unsigned int drawCalls_ = 0;
    Observer* observer_ = nullptr;
    unsigned long long contextGeneration_ = 0;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    std::vector<V3F_C4B_T2F_Quad> transformed_;
    std::vector<RenderTarget> renderTargets_;
    // What the window target was when the first render target began.
    RenderTarget windowTarget_;
};

}  // namespace eng
