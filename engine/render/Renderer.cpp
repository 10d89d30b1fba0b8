#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/GLRenderBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace eng {

namespace {

// Frames damaged whole in a row before partial redraw rests, and the frames it rests.
constexpr int kWholeFramesBeforeRest = 3;
constexpr int kRestFrames = 30;

GLProgram* defaultProgram(GLProgram* program, const Texture2D* texture) {
    if (program) return program;
    return ShaderCache::getInstance().getBatchProgram(texture != nullptr);
}

}  // namespace

Renderer::Renderer() : backend_(&GLRenderBackend::getInstance()) {
    // For comparison with the whole frames drawn before partial redraw came.
    const char* full = std::getenv("THEMECORE_FULL_REDRAW");
    partialRedraw_ = !(full && std::string_view(full) == "1");
}

RenderBackend& Renderer::backend() {
    if (frame_.isDeferring()) {
        flush();
        frame_.drawWhole(*backend_);
    }
    return *backend_;
}

bool Renderer::beginFrame(bool targetKeepsPixels) {
    if (frame_.isOpen()) return false;
    if (!partialRedraw_ || !targetKeepsPixels || restFrames_ > 0) {
        if (restFrames_ > 0) --restFrames_;
        frame_.forget();
        return false;
    }
    flush();
    frame_.open(backend_->currentTarget());
    return true;
}

void Renderer::settleFrame() {
    flush();
    frame_.settle(*backend_);
}

void Renderer::endFrame() {
    flush();
    frame_.close(*backend_);
    // A scene damaged whole frame after frame pays for footprints it cannot use: it is drawn
    // whole for a second at 30 frames a second, without them, and then looked at again (two
    // frames: one to compare).
    wholeFrames_ = frame_.wasLastFrameDamagedWhole() ? wholeFrames_ + 1 : 0;
    if (wholeFrames_ >= kWholeFramesBeforeRest) {
        wholeFrames_ = 0;
        restFrames_ = kRestFrames;
    }
}

void Renderer::forgetFramePixels() {
    if (frame_.isOpen()) endFrame();
    frame_.forget();
}

void Renderer::setPartialRedrawEnabled(bool enabled) {
    if (partialRedraw_ == enabled) return;
    if (frame_.isOpen()) endFrame();
    partialRedraw_ = enabled;
    wholeFrames_ = restFrames_ = 0;
    frame_.forget();
}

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
    if (frame_.isOpen()) frame_.close(*backend_);
    const bool sameDevice = next->device() == backend_->device();
    backend_ = next;
    // Another back end in front of the same device keeps the frames' pixels comparable;
    // another device forgets them with its names.
    if (!sameDevice) invalidateGLObjects();
}

V3F_C4B_T2F_Quad* Renderer::appendQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                                        std::size_t count) {
    program = defaultProgram(program, texture);
    if (!program) return nullptr;
    if (quadCount_ && (texture != texture_.get() || program != program_.get() || !(blend == blend_))) flush();
    if (texture_.get() != texture) texture_ = texture;
    if (program_.get() != program) program_ = program;
    blend_ = blend;
    if (quads_.size() < quadCount_ + count) quads_.resize(std::max(quadCount_ + count, 2 * quads_.size()));
    V3F_C4B_T2F_Quad* room = &quads_[quadCount_];
    quadCount_ += count;
    return room;
}

void Renderer::drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const V3F_C4B_T2F_Quad* quads, std::size_t count) {
    if (!quads || count == 0) return;
    if (V3F_C4B_T2F_Quad* room = appendQuads(texture, program, blend, count))
        std::copy(quads, quads + count, room);
}

void Renderer::drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const V3F_C4B_T2F_Quad* quads, std::size_t count, const AffineTransform& modelView) {
    if (!quads || count == 0) return;
    V3F_C4B_T2F_Quad* room = appendQuads(texture, program, blend, count);
    if (!room) return;
    // Written straight into the batch: only x and y change, as Vec2 transforms them.
    const auto place = [&modelView](const V3F_C4B_T2F& from, V3F_C4B_T2F& to) {
        to = from;
        to.x = modelView.a * from.x + modelView.c * from.y + modelView.tx;
        to.y = modelView.b * from.x + modelView.d * from.y + modelView.ty;
    };
    for (std::size_t i = 0; i < count; ++i) {
        place(quads[i].bl, room[i].bl);
        place(quads[i].br, room[i].br);
        place(quads[i].tl, room[i].tl);
        place(quads[i].tr, room[i].tr);
    }
}

void Renderer::sendQuads(QuadDraw& draw) {
    if (frame_.isOpen()) {
        frame_.drawQuads(*backend_, draw);
    } else {
        backend_->drawQuads(draw);
    }
    drawCalls_ +=
        unsigned((draw.count + RenderBackend::kMaxQuadsPerDraw - 1) / RenderBackend::kMaxQuadsPerDraw);
}

void Renderer::flush() {
    if (quadCount_ == 0) return;
    QuadDraw draw;
    draw.texture = texture_.get();
    draw.program = program_.get();
    draw.blend = blend_;
    // The batch is in world space already.
    draw.mvp = projection_;
    draw.quads = quads_.data();
    draw.count = quadCount_;
    sendQuads(draw);
    quadCount_ = 0;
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
    if (frame_.isOpen()) {
        frame_.drawMesh(*backend_, mesh);
    } else {
        backend_->drawMesh(mesh);
    }
    ++drawCalls_;
}

void Renderer::beginWindowFrame() {
    if (frame_.isOpen()) {
        frame_.beginWindowFrame(*backend_);
    } else {
        backend_->beginFrame();
    }
}

void Renderer::clear(const Color4F& color, bool depth) {
    flush();
    if (frame_.isOpen()) {
        frame_.clear(*backend_, color, depth);
    } else {
        backend_->clear(color, depth);
    }
}

void Renderer::bindTarget(const TargetBinding& target) {
    if (frame_.isOpen()) {
        frame_.bindTarget(*backend_, target);
    } else {
        backend_->bindTarget(target);
    }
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

AffineTransform Renderer::getModelViewAffine() const {
    const Mat4& m = modelViewStack_.back();
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

// No flush is needed here: batched quads are already transformed and are drawn with an identity
// model-view.
void Renderer::pushModelView(const Mat4& modelView) {
    modelViewStack_.push_back(modelView);
}

void Renderer::pushModelView(const AffineTransform& nodeToParent) {
    modelViewStack_.push_back(modelViewStack_.back().timesAffine(nodeToParent));
}

void Renderer::popModelView() {
    // The bottom entry is never popped, so an extra pop cannot empty the stack.
    ENG_FAIL_COND(modelViewStack_.size() <= 1);
    modelViewStack_.pop_back();
}

bool Renderer::pushRenderTarget(OffscreenTarget& target) {
    flush();
    if (!target.prepare()) return false;
    if (renderTargets_.empty()) windowTarget_ = backend_->currentTarget();
    renderTargets_.push_back(target.binding());
    bindTarget(renderTargets_.back());
    return true;
}

void Renderer::popRenderTarget() {
    ENG_FAIL_COND(renderTargets_.empty());
    flush();
    // What was drawn into the texture changed it for every draw that samples it from here on;
    // the open frame's own target is compared by its frames instead.
    const TargetBinding& popped = renderTargets_.back();
    if (popped.texture && !frame_.isFrameTarget(popped)) popped.texture->noteContentChanged();
    renderTargets_.pop_back();
    bindTarget(renderTargets_.empty() ? windowTarget_ : renderTargets_.back());
}

void Renderer::currentViewport(int viewport[4]) const {
    const TargetBinding target = renderTargets_.empty() ? backend_->currentTarget() : renderTargets_.back();
    std::copy(target.viewport, target.viewport + 4, viewport);
}

void Renderer::invalidateGLObjects() {
    quadCount_ = 0;
    texture_ = nullptr;
    program_ = nullptr;
    renderTargets_.clear();
    // The held passes name dead objects, and the pixels are gone.
    frame_.forget();
    ++contextGeneration_;
    backend_->contextLost();
}

}  // namespace eng
