/*
 * Stands between the renderer and its back end and keeps a replayable copy of what passes through.
 * Each override hands the call on first, then, while recording and once a frame has begun, appends
 * ops, vertices and indices to the newest frame. Ops refer to that data by position in the frame's
 * own vectors, so a frame can be drawn again without the engine's buffers. Scissor and off-screen
 * state carry over between calls, and the running counts feed the per-frame averages. The expected
 * order is start(), then beginFrame(), the drawing and endFrame() for each frame, then stop().
 */
#include "bench/support/FrameRecording.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace benchsupport {

namespace {

uint8_t toByte(float value) {
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Compares bits, not values: 0 and -0 count as different. That only costs a merge in drawQuads(),
// never a wrong one.
bool sameMatrix(const eng::Mat4& a, const eng::Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace

// The back end to forward to is picked here and not in start(), so the renderer's real back end
// must be in place before the recording is constructed.
FrameRecording::FrameRecording() : ForwardingRenderBackend(eng::Renderer::getInstance().backend()) {}

// Without this the renderer could keep pointing at a destroyed back end.
FrameRecording::~FrameRecording() {
    stop();
}

// Earlier frames and counts are kept, so a second start() adds to the same recording.
void FrameRecording::start() {
    recording_ = true;
    offscreen_ = false;
    eng::Renderer::getInstance().setBackend(this);
}

void FrameRecording::stop() {
    eng::Renderer& renderer = eng::Renderer::getInstance();
    // Puts the old back end back only if this one is still installed, so a repeated stop(), or one
    // after somebody else replaced the back end, leaves the renderer alone.
    if (&renderer.backend() == this) renderer.setBackend(&next());
    recording_ = false;
}

void FrameRecording::endFrame(unsigned int engineDrawCalls) {
    // The count goes to the newest frame, so this belongs after the frame's drawing and before the
    // next beginFrame().
    if (!frames_.empty()) current().engineDraws = engineDrawCalls;
}

// Ops, vertices and counts stay. A replay picks its program by whether an op has a texture, so
// after this textured ops would be drawn with vertex colours alone.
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
                std::fprintf(out, "%s clear%s\n", where, op.depth ? " with depth" : "");
                break;
            case OpKind::Target:
                if (op.target == kWindow)
                    std::fprintf(out, "  to the window\n");
                else
                    std::fprintf(out, "  to target %zu (%dx%d, viewport %dx%d)\n", op.target,
                                 targets_[op.target].width, targets_[op.target].height, op.viewport[2],
                                 op.viewport[3]);
                break;
            case OpKind::Scissor:
                if (op.scissored)
                    std::fprintf(out, "%s scissor %d,%d %dx%d\n", where, op.scissor.x, op.scissor.y,
                                 op.scissor.width, op.scissor.height);
                else
                    std::fprintf(out, "%s scissor off\n", where);
                break;
            case OpKind::Quads:
            case OpKind::Draw:
                // A Quads op stores no indices of its own. The figure is worked out at six per
                // four vertices: 8 vertices are 2 quads and print as 12 indices.
                std::fprintf(
                    out, "%s %s mode %u, %zu vertices, %zu indices, texture %dx%d, blend 0x%x 0x%x\n", where,
                    op.kind == OpKind::Quads ? "quads" : "draw", unsigned(op.primitive), op.vertexCount,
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

// The difference is cut off at zero frame by frame, so a frame with more draws observed than
// counted cannot hide another's gap: 5 against 3 and 2 against 4 give 2 over 2 frames, or 1.
double FrameRecording::uncoveredPerFrame() const {
    double uncovered = 0;
    for (const Frame& frame : frames_)
        uncovered += std::max(0.0, double(frame.engineDraws) - double(frame.observedDraws));
    return frames_.empty() ? 0 : uncovered / double(frames_.size());
}

void FrameRecording::beginFrame() {
    ForwardingRenderBackend::beginFrame();
    if (!recording_) return;
    frames_.emplace_back();
    offscreen_ = false;
    // A scissor set before the frame began has no op in it, so it is noted here for the replay to
    // apply before its first clear.
    current().startsScissored = scissored_;
    current().startScissor = scissor_;
}

void FrameRecording::setScissor(const eng::PixelRect* rect) {
    ForwardingRenderBackend::setScissor(rect);
    // Kept up to date even when nothing is being recorded, because beginFrame() copies it into the
    // next frame.
    scissored_ = rect != nullptr;
    scissor_ = rect ? *rect : eng::PixelRect{};
    if (!recording()) return;
    Op op;
    op.kind = OpKind::Scissor;
    op.scissored = scissored_;
    op.scissor = scissor_;
    op.offscreen = offscreen_;
    current().ops.push_back(std::move(op));
}

void FrameRecording::bindTarget(const eng::TargetBinding& target) {
    ForwardingRenderBackend::bindTarget(target);
    offscreen_ = target.texture != nullptr;
    if (!recording()) return;
    Op op;
    op.kind = OpKind::Target;
    // Stores an index into targets_, which only grows, so indices in older ops stay valid.
    op.target = target.texture ? targetFor(*target.texture) : kWindow;
    std::copy(target.viewport, target.viewport + 4, op.viewport);
    op.offscreen = offscreen_;
    current().ops.push_back(std::move(op));
}

void FrameRecording::clear(const eng::Color4F& color, bool depth) {
    ForwardingRenderBackend::clear(color, depth);
    if (!recording()) return;
    Op op;
    op.kind = OpKind::Clear;
    op.depth = depth;
    op.color = color;
    op.offscreen = offscreen_;
    current().ops.push_back(std::move(op));
}

void FrameRecording::drawQuads(const eng::QuadDraw& draw) {
    ForwardingRenderBackend::drawQuads(draw);
    if (!recording() || !draw.quads || draw.count == 0) return;
    Frame& frame = current();
    // Rounds up to the number of GL calls a batch needs: exactly kMaxQuadsPerDraw quads are one
    // draw, one quad more makes two.
    frame.observedDraws += unsigned((draw.count + kMaxQuadsPerDraw - 1) / kMaxQuadsPerDraw);
    quads_ += draw.count;
    // Counts calls, not ops: a batch merged into the op before it still adds one.
    if (offscreen_) ++offscreenOps_;
    const std::size_t first = frame.vertices.size();
    // Reads each quad as four corners lying one after another, hence count * 4 vertices.
    const auto* corners = reinterpret_cast<const eng::V3F_C4B_T2F*>(draw.quads);
    frame.vertices.insert(frame.vertices.end(), corners, corners + draw.count * 4);
    // Consecutive runs a real renderer would merge (same texture, blend and transform) stay one.
    if (!frame.ops.empty()) {
        // Only the very last op can be extended. Its vertices end where the new ones begin, and a
        // target, scissor or clear op in between breaks the run, so drawing order and destination
        // are kept.
        Op& last = frame.ops.back();
        if (last.kind == OpKind::Quads && last.texture.get() == draw.texture && last.blend == draw.blend &&
            sameMatrix(last.mvp, draw.mvp)) {
            last.vertexCount += draw.count * 4;
            return;
        }
    }
    Op op;
    op.kind = OpKind::Quads;
    op.texture = draw.texture;
    op.blend = draw.blend;
    op.mvp = draw.mvp;
    op.firstVertex = first;
    op.vertexCount = draw.count * 4;
    op.offscreen = offscreen_;
    frame.ops.push_back(std::move(op));
}

void FrameRecording::drawMesh(const eng::MeshDraw& draw) {
    ForwardingRenderBackend::drawMesh(draw);
    if (!recording() || !draw.positions) return;
    // One call counts as one observed draw, however many runs, and so ops, it is split into below.
    ++current().observedDraws;
    if (draw.indices) {
        // The vertices are those from 0 to the highest index, as GL reads them.
        if (draw.indexCount == 0) return;
        // Starting at vertex 0 lets the indices be copied unchanged: 0, 1, 2, 2, 1, 3 has highest
        // index 3, so 4 vertices are kept.
        recordMesh(draw, 0, std::size_t(*std::max_element(draw.indices, draw.indices + draw.indexCount)) + 1);
        return;
    }
    // Runs lie back to back: first 10, count 4 and 2 runs give vertices 10 to 13 and 14 to 17,
    // each as its own op so that strips do not join.
    for (std::size_t run = 0; run < draw.runs; ++run)
        recordMesh(draw, draw.first + run * draw.count, draw.count);
}

void FrameRecording::recordMesh(const eng::MeshDraw& draw, std::size_t first, std::size_t count) {
    Frame& frame = current();
    ++directDraws_;
    if (offscreen_) ++offscreenOps_;
    Op op;
    op.kind = OpKind::Draw;
    op.texture = draw.texture;
    op.blend = draw.blend;
    op.mvp = draw.mvp;
    op.primitive = draw.primitive;
    op.pointSize = draw.pointSize;
    op.lineWidth = draw.lineWidth;
    op.offscreen = offscreen_;
    if (draw.indices) {
        // A position in the frame's index list. The index values themselves count from the op's
        // firstVertex.
        op.firstIndex = frame.indices.size();
        op.indexCount = draw.indexCount;
        frame.indices.insert(frame.indices.end(), draw.indices, draw.indices + draw.indexCount);
    }
    // A mesh has one colour for the whole draw, so it is copied into every vertex to fit the
    // layout quads use.
    const eng::Color4B color{toByte(draw.color.r), toByte(draw.color.g), toByte(draw.color.b),
                             toByte(draw.color.a)};
    op.firstVertex = frame.vertices.size();
    op.vertexCount = count;
    for (std::size_t i = first; i < first + count; ++i) {
        // Zeroed first: positions hold only x and y, so z stays 0, as do the texture coordinates
        // of an untextured mesh.
        eng::V3F_C4B_T2F v{};
        v.x = draw.positions[i * 2];
        v.y = draw.positions[i * 2 + 1];
        v.color = color;
        if (draw.texture && draw.texCoords) {
            v.u = draw.texCoords[i * 2];
            v.v = draw.texCoords[i * 2 + 1];
        }
        frame.vertices.push_back(v);
    }
    frame.ops.push_back(std::move(op));
}

// Finds the target by name, size and format together, or adds it. Only these values are stored;
// the texture itself is not held.
std::size_t FrameRecording::targetFor(const eng::Texture2D& texture) {
    Target target;
    target.engineTexture = texture.getName();
    target.width = texture.getPixelsWide();
    target.height = texture.getPixelsHigh();
    target.format = texture.getPixelFormat();
    // A texture name the device gave out again (a render texture made anew) may come with
    // another size or format: that is another target.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const Target& known = targets_[i];
        if (known.engineTexture == target.engineTexture && known.width == target.width &&
            known.height == target.height && known.format == target.format)
            return i;
    }
    targets_.push_back(target);
    return targets_.size() - 1;
}

}  // namespace benchsupport
