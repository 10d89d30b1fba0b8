#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/GLRenderBackend.h"

#include <algorithm>

namespace eng {

namespace {

GLProgram* defaultProgram(GLProgram* program, const Texture2D* texture) {
    if (program) return program;
    return ShaderCache::getInstance().getProgram(texture ? GLProgram::kPositionTextureColor
                                                         : GLProgram::kPositionColor);
}

}  // namespace

Renderer::Renderer() : backend_(&GLRenderBackend::getInstance()) {}

Renderer& Renderer::getInstance() {
    // Never destroyed: textures and programs that other statics hold give their names back
    // through it at exit, in whatever order those go.
    static Renderer* renderer = new Renderer;
    return *renderer;
}

void Renderer::setBackend(RenderBackend* backend) {
    RenderBackend* next = backend ? backend : &GLRenderBackend::getInstance();
    if (next == backend_) return;
    flush();
    const bool sameDevice = next->device() == backend_->device();
    backend_ = next;
    if (!sameDevice) invalidateGLObjects();
}

void Renderer::drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const V3F_C4B_T2F_Quad* quads, std::size_t count) {
    if (!quads || count == 0) return;
    program = defaultProgram(program, texture);
    if (!program) return;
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

void Renderer::sendQuads(QuadDraw& draw) {
    backend_->drawQuads(draw);
    drawCalls_ +=
        unsigned((draw.count + RenderBackend::kMaxQuadsPerDraw - 1) / RenderBackend::kMaxQuadsPerDraw);
}

void Renderer::flush() {
    if (quads_.empty()) return;
    QuadDraw draw;
    draw.texture = texture_.get();
    draw.program = program_.get();
    draw.blend = blend_;
    // The batch is in world space already.
    draw.mvp = projection_;
    draw.quads = quads_.data();
    draw.count = quads_.size();
    sendQuads(draw);
    quads_.clear();
    texture_ = nullptr;
    program_ = nullptr;
}

void Renderer::drawQuadsUnbatched(Texture2D* texture, GLProgram* program, BlendFunc blend,
                                  const V3F_C4B_T2F_Quad* quads, std::size_t count) {
    if (!quads || count == 0) return;
    program = defaultProgram(program, texture);
    if (!program) return;
    // Whatever is batched goes first, so the order on screen stays.
    flush();
    QuadDraw draw;
    draw.texture = texture;
    draw.program = program;
    draw.blend = blend;
    draw.mvp = projection_ * getModelView();
    draw.quads = quads;
    draw.count = count;
    sendQuads(draw);
}

void Renderer::drawMesh(MeshDraw mesh) {
    if (!mesh.program || !mesh.positions) return;
    flush();
    mesh.mvp = projection_ * getModelView();
    backend_->drawMesh(mesh);
    ++drawCalls_;
}

void Renderer::beginWindowFrame() {
    backend_->beginFrame();
}

void Renderer::clear(const Color4F& color, bool depth) {
    flush();
    backend_->clear(color, depth);
}

void Renderer::setProjection(const Mat4& projection) {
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

void Renderer::pushModelView(const Mat4& modelView) {
    modelViewStack_.push_back(modelView);
}

void Renderer::popModelView() {
    ENG_FAIL_COND(modelViewStack_.size() <= 1);
    modelViewStack_.pop_back();
}

bool Renderer::pushRenderTarget(OffscreenTarget& target) {
    flush();
    if (!target.prepare()) return false;
    if (renderTargets_.empty()) windowTarget_ = backend_->currentTarget();
    renderTargets_.push_back(target.binding());
    backend_->bindTarget(renderTargets_.back());
    return true;
}

void Renderer::popRenderTarget() {
    ENG_FAIL_COND(renderTargets_.empty());
    flush();
    renderTargets_.pop_back();
    backend_->bindTarget(renderTargets_.empty() ? windowTarget_ : renderTargets_.back());
}

void Renderer::currentViewport(int viewport[4]) const {
    const TargetBinding target = renderTargets_.empty() ? backend_->currentTarget() : renderTargets_.back();
    std::copy(target.viewport, target.viewport + 4, viewport);
}

void Renderer::invalidateGLObjects() {
    quads_.clear();
    texture_ = nullptr;
    program_ = nullptr;
    renderTargets_.clear();
    ++contextGeneration_;
    backend_->contextLost();
}

}  // namespace eng
