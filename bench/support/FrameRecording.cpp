/*
 * Turns renderer callbacks into a list of ops per frame, with vertices and indices copied into the
 * frame's own arrays. start() registers the recorder, and beginFrame() opens the frame to which
 * the callbacks append; those arriving before the first frame are dropped. A stack of open targets
 * decides whether an op is off-screen. Running totals kept beside the frames feed the per-frame
 * averages.
 */
#include "bench/support/FrameRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace benchsupport {

namespace {

// The renderer's batches split at what 16-bit indices reach.
constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4;

// Clamping first keeps the product within 0 to 255, so the cast cannot wrap: 0.5 gives 127.5 and
// rounds to 128, and 1.7 gives 255.
uint8_t toByte(float value) {
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Compares bits, not values, so 0.0 and -0.0 count as different. In quadsFlushed that merely
// leaves two ops unmerged.
bool sameMatrix(const eng::Mat4& a, const eng::Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace

// The renderer is given this object's own address, and stop() is what withdraws it.
void FrameRecording::start() {
    recording_ = true;
    eng::Renderer::getInstance().setObserver(this);
}

void FrameRecording::stop() {
    eng::Renderer::getInstance().setObserver(nullptr);
    recording_ = false;
}

// Targets still open from the previous frame are forgotten, so each frame starts out drawing to
// the window.
void FrameRecording::beginFrame() {
    frames_.emplace_back();
    open_.clear();
}

// Only stores the engine's count. The frame stays current, so callbacks that come before the next
// beginFrame() still append to it.
void FrameRecording::endFrame(unsigned int engineDrawCalls) {
    if (!frames_.empty()) current().engineDraws = engineDrawCalls;
}

// Ops, vertices and totals remain; print() then shows the texture size of these ops as 0x0.
void FrameRecording::clear() {
    for (Frame& frame : frames_)
        for (Op& op : frame.ops) op.texture = nullptr;
}

void FrameRecording::print(std::FILE* out, std::size_t index) const {
    if (index >= frames_.size()) return;
    const Frame& frame = frames_[index];
    std::fprintf(out, "frame %zu: %zu ops, %u engine draws, %u observed\n", index, frame.ops.size(),
                 frame.engineDraws, frame.observedDraws);
    for (const Op& op : frame.ops) {
        const char* where = op.offscreen ? "  off-screen" : "  window";
        switch (op.kind) {
            case OpKind::Clear:
                std::fprintf(out, "%s clear 0x%x\n", where, op.mask);
                break;
            case OpKind::PushTarget:
                std::fprintf(out, "  begin target %zu (%dx%d, viewport %dx%d)\n", op.target,
                             targets_[op.target].width, targets_[op.target].height, op.viewport[2],
                             op.viewport[3]);
                break;
            case OpKind::PopTarget:
                std::fprintf(out, "  end target\n");
                break;
            case OpKind::Quads:
            case OpKind::Draw:
                // Quads ops store no indices, so their number is worked out as six for every four
                // vertices: 8 vertices give 12.
                std::fprintf(out,
                             "%s %s mode %u, %zu vertices, %zu indices, texture %dx%d, blend 0x%x 0x%x\n",
                             where, op.kind == OpKind::Quads ? "quads" : "draw", op.mode, op.vertexCount,
                             op.kind == OpKind::Quads ? op.vertexCount / 4 * 6 : op.indexCount,
                             op.texture ? op.texture->getPixelsWide() : 0,
                             op.texture ? op.texture->getPixelsHigh() : 0, op.blend.src, op.blend.dst);
                break;
        }
    }
}

double FrameRecording::quadsPerFrame() const {
    return frames_.empty() ? 0 : double(quads_) / double(frames_.size());
}

double FrameRecording::offscreenOpsPerFrame() const {
    return frames_.empty() ? 0 : double(offscreenOps_) / double(frames_.size());
}

double FrameRecording::directDrawsPerFrame() const {
    return frames_.empty() ? 0 : double(directDraws_) / double(frames_.size());
}

// Each frame's shortfall is cut off at zero, so a frame with more observed than counted draws
// cannot hide another's gap: 5 against 3 and 2 against 4 average to 1. The conversion to double
// comes before the subtraction because unsigned values would wrap.
double FrameRecording::uncoveredPerFrame() const {
    double uncovered = 0;
    for (const Frame& frame : frames_)
        uncovered += std::max(0.0, double(frame.engineDraws) - double(frame.observedDraws));
    return frames_.empty() ? 0 : uncovered / double(frames_.size());
}

void FrameRecording::quadsFlushed(eng::Texture2D* texture, eng::GLProgram*, eng::BlendFunc blend,
                                  const eng::V3F_C4B_T2F_Quad* quads, std::size_t count) {
    if (!recording_ || frames_.empty() || count == 0) return;
    Frame& frame = current();
    // Rounds up to the number of draws the batch takes: 16384 quads count as one, 16385 as two.
    frame.observedDraws += unsigned((count + kMaxQuadsPerDraw - 1) / kMaxQuadsPerDraw);
    quads_ += count;
    const eng::Mat4& projection = eng::Renderer::getInstance().getProjection();
    const bool offscreen = !open_.empty();
    // Counted per flush, before merging, so this total can exceed the number of off-screen ops
    // stored.
    if (offscreen) ++offscreenOps_;
    const std::size_t first = frame.vertices.size();
    // Relies on a quad being four corner vertices stored back to back.
    const auto* corners = reinterpret_cast<const eng::V3F_C4B_T2F*>(quads);
    frame.vertices.insert(frame.vertices.end(), corners, corners + count * 4);
    // Consecutive runs a real renderer would merge (same texture, blend and projection) stay one.
    if (!frame.ops.empty()) {
        // Extending the last op is enough because its vertices end exactly where the new ones were
        // appended. Off-screen state needs no check: beginning or ending a target adds an op of
        // its own in between.
        Op& last = frame.ops.back();
        if (last.kind == OpKind::Quads && last.texture.get() == texture && last.blend == blend &&
            sameMatrix(last.mvp, projection)) {
            last.vertexCount += count * 4;
            return;
        }
    }
    Op op;
    op.kind = OpKind::Quads;
    op.texture = texture;
    op.blend = blend;
    op.mvp = projection;
    op.firstVertex = first;
    op.vertexCount = count * 4;
    op.offscreen = offscreen;
    frame.ops.push_back(std::move(op));
}

// Copies the caller's separate position, colour and texture coordinate arrays into one interleaved
// vertex list. Draws without positions are left out of the observed count too.
void FrameRecording::directDraw(const eng::Renderer::DirectDraw& draw, const eng::Mat4& mvp) {
    if (!recording_ || frames_.empty() || !draw.positions) return;
    Frame& frame = current();
    ++frame.observedDraws;
    ++directDraws_;
    if (!open_.empty()) ++offscreenOps_;
    Op op;
    op.kind = OpKind::Draw;
    op.texture = draw.texture;
    op.blend = draw.blend;
    op.mvp = mvp;
    op.mode = draw.mode;
    op.pointSize = draw.pointSize;
    op.lineWidth = draw.lineWidth;
    op.offscreen = !open_.empty();
    // With indices the vertices are those from 0 to the highest index, as GL reads them.
    std::size_t first = draw.first, count = draw.count;
    if (draw.indices && draw.indexCount > 0) {
        first = 0;
        // Indices 0, 2 and 5 make this 6, so vertices 0 to 5 are copied. Starting at 0 lets the
        // indices be stored unchanged, relative to the op's firstVertex.
        count = std::size_t(*std::max_element(draw.indices, draw.indices + draw.indexCount)) + 1;
        op.firstIndex = frame.indices.size();
        op.indexCount = draw.indexCount;
        frame.indices.insert(frame.indices.end(), draw.indices, draw.indices + draw.indexCount);
    }
    const eng::Color4B uniform{toByte(draw.color.r), toByte(draw.color.g), toByte(draw.color.b),
                               toByte(draw.color.a)};
    op.firstVertex = frame.vertices.size();
    op.vertexCount = count;
    // Positions are read as tightly packed pairs or triples; pairs get z = 0.
    const std::size_t size = std::size_t(std::clamp(draw.positionSize, 2, 3));
    for (std::size_t i = first; i < first + count; ++i) {
        eng::V3F_C4B_T2F v{};
        v.x = draw.positions[i * size];
        v.y = draw.positions[i * size + 1];
        v.z = size == 3 ? draw.positions[i * size + 2] : 0;
        v.color = draw.colors ? draw.colors[i] : uniform;
        if (draw.texCoords) {
            v.u = draw.texCoords[i * 2];
            v.v = draw.texCoords[i * 2 + 1];
        }
        frame.vertices.push_back(v);
    }
    frame.ops.push_back(std::move(op));
}

void FrameRecording::cleared(GLbitfield mask, const eng::Color4F& color) {
    if (!recording_ || frames_.empty()) return;
    Op op;
    op.kind = OpKind::Clear;
    op.mask = mask;
    op.color = color;
    op.offscreen = !open_.empty();
    current().ops.push_back(std::move(op));
}

// Returns an index, not a reference, because targets_ may reallocate as it grows. The size passed
// in is a fallback: a live texture with this name supplies its real size and format. Name 0
// matches nothing, so each such target gets a new entry.
std::size_t FrameRecording::targetFor(GLuint engineTexture, int width, int height) {
    Target target;
    target.engineTexture = engineTexture;
    target.width = width;
    target.height = height;
    for (const eng::Texture2D* texture : eng::Texture2D::liveTextures()) {
        if (engineTexture == 0 || texture->getName() != engineTexture) continue;
        target.width = texture->getPixelsWide();
        target.height = texture->getPixelsHigh();
        target.format = texture->getPixelFormat();
        break;
    }
    // A texture name the GL gave out again (a render texture made anew) may come with another
    // size or format: that is another target.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const Target& known = targets_[i];
        if (engineTexture != 0 && known.engineTexture == engineTexture && known.width == target.width &&
            known.height == target.height && known.format == target.format)
            return i;
    }
    targets_.push_back(target);
    return targets_.size() - 1;
}

void FrameRecording::targetPushed(const eng::Renderer::RenderTarget& target) {
    if (!recording_ || frames_.empty()) return;
    // The renderer has bound the target's framebuffer: its colour attachment is the texture
    // later draws of this or a later frame sample.
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // Renderbuffers have names of their own that could equal a texture's, so the name is read only
    // for a texture attachment and otherwise stays 0.
    if (type == GL_TEXTURE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    Op op;
    op.kind = OpKind::PushTarget;
    op.target = targetFor(GLuint(name), target.viewport[2], target.viewport[3]);
    std::copy(target.viewport, target.viewport + 4, op.viewport);
    op.offscreen = true;
    open_.push_back(op.target);
    current().ops.push_back(std::move(op));
}

void FrameRecording::targetPopped() {
    if (!recording_ || frames_.empty()) return;
    // Tolerates an end whose beginning was not recorded in this frame.
    if (!open_.empty()) open_.pop_back();
    Op op;
    op.kind = OpKind::PopTarget;
    // Read after the pop, so it describes where drawing continues: ending the inner of two nested
    // targets is still off-screen.
    op.offscreen = !open_.empty();
    current().ops.push_back(std::move(op));
}

}  // namespace benchsupport
