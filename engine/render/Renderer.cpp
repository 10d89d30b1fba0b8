/*
 * Collects textured and coloured quads into batches and draws each batch with as few GL calls as
 * possible. drawQuads() appends to the pending batch while texture, program and blend function
 * stay the same; a change, or any operation that affects the output such as a clear, a new
 * projection or a new target, calls flush() first. Quads are stored in world space, so objects
 * with different transforms share a batch. Projections, model-views and render targets are kept on
 * stacks. An optional observer is told of flushes, clears and target changes.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

#include <cstddef>

namespace eng {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4;
// Counted in quads. Capacities double from here, and 512 doubled five times is exactly
// kMaxQuadsPerDraw.
constexpr std::size_t kInitialQuadCapacity = 512;

}  // namespace

Renderer& Renderer::getInstance() {
    static Renderer renderer;
    return renderer;
}

// Takes quads already in world space and copies them, so the caller's array may go away after the
// call. Without a program, a default is chosen by whether there is a texture; if that is not
// available either, the quads are dropped.
void Renderer::drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const V3F_C4B_T2F_Quad* quads, std::size_t count) {
    if (!quads || count == 0) return;
    if (!program)
        program = ShaderCache::getInstance().getProgram(texture ? GLProgram::kPositionTextureColor
                                                                : GLProgram::kPositionColor);
    if (!program) return;
    // The pending batch is drawn with the stored texture, program and blend function, so it must
    // be flushed before they are replaced below.
    if (!quads_.empty() && (texture != texture_.get() || program != program_.get() || !(blend == blend_)))
        flush();
    if (texture_.get() != texture) texture_ = texture;
    if (program_.get() != program) program_ = program;
    blend_ = blend;
    quads_.insert(quads_.end(), quads, quads + count);
}

void Renderer::drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const V3F_C4B_T2F_Quad* quads, std::size_t count, const AffineTransform& modelView) {
    if (!quads || count == 0) return;
    // The copy goes to a member, so its storage is reused from call to call. Only x and y are
    // transformed; z passes through unchanged.
    transformed_.assign(quads, quads + count);
    for (V3F_C4B_T2F_Quad& quad : transformed_) {
        for (V3F_C4B_T2F* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
            const Vec2 p = modelView.apply(Vec2(v->x, v->y));
            v->x = p.x;
            v->y = p.y;
        }
    }
    drawQuads(texture, program, blend, transformed_.data(), transformed_.size());
}

// Leaves both buffers bound, which flush() relies on for its upload and draw calls. The vertex
// buffer grows to hold the whole batch, the index buffer only one draw's worth, because every draw
// starts at index 0 again.
void Renderer::ensureBuffers(std::size_t quadCount) {
    GLStateCache& state = GLStateCache::getInstance();
    if (!vertexBuffer_) glGenBuffers(1, &vertexBuffer_);
    if (!indexBuffer_) glGenBuffers(1, &indexBuffer_);
    state.bindArrayBuffer(vertexBuffer_);
    if (quadCount > vertexCapacity_) {
        // Doubling keeps reallocations rare: 1300 quads with a capacity of 512 go through 1024 to
        // 2048.
        std::size_t capacity = vertexCapacity_ ? vertexCapacity_ : kInitialQuadCapacity;
        while (capacity < quadCount) capacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * sizeof(V3F_C4B_T2F_Quad)), nullptr,
                     GL_DYNAMIC_DRAW);
        vertexCapacity_ = capacity;
    }
    state.bindElementBuffer(indexBuffer_);
    const std::size_t indexQuads = std::min(quadCount, kMaxQuadsPerDraw);
    if (indexQuads > indexCapacity_) {
        std::size_t capacity = indexCapacity_ ? indexCapacity_ : kInitialQuadCapacity;
        while (capacity < indexQuads) capacity *= 2;
        // With the cap, the last quad is 16383 and its vertices are 65532 to 65535, which just fit
        // in GLushort.
        capacity = std::min(capacity, kMaxQuadsPerDraw);
        indices_.resize(capacity * 6);
        for (std::size_t i = 0; i < capacity; ++i) {
            const auto base = GLushort(i * 4);
            // Two triangles: bl, br, tl and br, tr, tl.
            GLushort* index = &indices_[i * 6];
            // Quad 2 has base 8 and gets 8, 9, 10 and 9, 11, 10. This depends on the corners lying
            // in memory as bl, br, tl, tr.
            index[0] = base;
            index[1] = GLushort(base + 1);
            index[2] = GLushort(base + 2);
            index[3] = GLushort(base + 1);
            index[4] = GLushort(base + 3);
            index[5] = GLushort(base + 2);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(GLushort)), indices_.data(),
                     GL_STATIC_DRAW);
        indexCapacity_ = capacity;
    }
}

void Renderer::flush() {
    if (quads_.empty()) return;
    // The observer is called before the batch is cleared; the quad pointer it gets refers to the
    // batch's own storage.
    if (observer_)
        observer_->quadsFlushed(texture_.get(), program_.get(), blend_, quads_.data(), quads_.size());
    GLStateCache& state = GLStateCache::getInstance();
    ensureBuffers(quads_.size());
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads_.size() * sizeof(V3F_C4B_T2F_Quad)), quads_.data());

    // The program must be current before its matrix is set, because glUniform calls go to the
    // current program.
    program_->use();
    // The batch is in world space already.
    program_->setUniformsForBuiltins(Mat4{});
    state.blendFunc(blend_.src, blend_.dst);
    state.bindTexture2D(texture_ ? texture_->getName() : 0);
    state.enableVertexAttribs(kVertexAttribFlagPosColorTex);

    constexpr GLsizei stride = sizeof(V3F_C4B_T2F);
    // Each round moves the attribute offsets instead of the indices. For 20000 quads the first
    // draw takes 16384 and the second 3616, with its base 16384 quads into the buffer.
    for (std::size_t first = 0; first < quads_.size(); first += kMaxQuadsPerDraw) {
        const std::size_t count = std::min(kMaxQuadsPerDraw, quads_.size() - first);
        const std::size_t base = first * sizeof(V3F_C4B_T2F_Quad);
        glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, x)));
        glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, color)));
        glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    // Direct drawing elsewhere uses client-side arrays, which need no buffer bound.
    state.unbindBuffers();
    quads_.clear();
    texture_ = nullptr;
    program_ = nullptr;
}

// Draws nothing: it moves a copy of the quads to world space and reports it, so the observer gets
// the same form as from flush(). Without an observer it returns before copying.
void Renderer::observeDirectQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                                  const V3F_C4B_T2F_Quad* quads, std::size_t count, const Mat4& modelView) {
    if (!observer_ || !quads || count == 0) return;
    transformed_.assign(quads, quads + count);
    for (V3F_C4B_T2F_Quad& quad : transformed_) {
        for (V3F_C4B_T2F* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
            modelView.transformPoint(v->x, v->y, v->z);
    }
    observer_->quadsFlushed(texture, program, blend, transformed_.data(), transformed_.size());
}

void Renderer::clear(GLbitfield mask, const Color4F& color) {
    // Quads queued earlier must be drawn before the clear, or they would appear on top of it.
    flush();
    GLfloat saved[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(mask);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
    if (observer_) observer_->cleared(mask, color);
}

void Renderer::setProjection(const Mat4& projection) {
    // The projection is read when the batch is drawn, not when quads are queued, so pending quads
    // need the old one.
    flush();
    projection_ = projection;
}

void Renderer::pushProjection(const Mat4& projection) {
    flush();
    projectionStack_.push_back(projection_);
    projection_ = projection;
}

void Renderer::popProjection() {
    ENG_FAIL_COND(projectionStack_.empty());
    flush();
    projection_ = projectionStack_.back();
    projectionStack_.pop_back();
}

// No flush is needed here: batched quads are already transformed and are drawn with an identity
// model-view.
void Renderer::pushModelView(const Mat4& modelView) {
    modelViewStack_.push_back(modelView);
}

void Renderer::popModelView() {
    // The bottom entry is never popped, so an extra pop cannot empty the stack.
    ENG_FAIL_COND(modelViewStack_.size() <= 1);
    modelViewStack_.pop_back();
}

void Renderer::applyRenderTarget(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewport[0], target.viewport[1], target.viewport[2], target.viewport[3]);
}

void Renderer::pushRenderTarget(const RenderTarget& target) {
    flush();
    // The first push asks GL for the window's framebuffer and viewport, to restore them when the
    // last target is popped. Nested pushes skip this, since the outer target is on the stack.
    if (renderTargets_.empty()) {
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        windowTarget_.framebuffer = GLuint(framebuffer);
        glGetIntegerv(GL_VIEWPORT, windowTarget_.viewport);
    }
    renderTargets_.push_back(target);
    applyRenderTarget(target);
    if (observer_) observer_->targetPushed(target);
}

void Renderer::popRenderTarget() {
    ENG_FAIL_COND(renderTargets_.empty());
    // Pending quads belong to the target being left, so they are drawn before it is switched.
    flush();
    renderTargets_.pop_back();
    applyRenderTarget(renderTargets_.empty() ? windowTarget_ : renderTargets_.back());
    if (observer_) observer_->targetPopped();
}

// Must run before programs are reloaded, because GLProgram::build() records the generation raised
// here. GLProgram and RenderTexture compare that number to tell whether their names are still
// valid. Quads still queued are dropped, not drawn.
void Renderer::invalidateGLObjects() {
    // The names died with the context: forget them without deleting.
    vertexBuffer_ = indexBuffer_ = 0;
    // Zero capacities make ensureBuffers() allocate storage for the new buffers; a kept capacity
    // would skip that and leave them empty.
    vertexCapacity_ = indexCapacity_ = 0;
    quads_.clear();
    texture_ = nullptr;
    program_ = nullptr;
    renderTargets_.clear();
    ++contextGeneration_;
    GLStateCache::getInstance().invalidate();
}

}  // namespace eng
